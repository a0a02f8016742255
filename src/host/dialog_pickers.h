#pragma once

#include "platform/pickers.h"

namespace wendrift {

// The desktop's file-open dialog: several existing files of any type. The dialog is opened
// without a nested event loop and waited for, so the window goes on drawing behind it.
class DialogFilePicker : public FilePicker {
public:
    QCoro::Task<QList<FileSource>> pickFiles() override;
    // The dialog hands out the files themselves, never copies.
    void clearTemporaryFiles() override {}
};

// The desktop's folder dialog, opened and waited for the same way.
class DialogFolderPicker : public FolderPicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(const QString &startFolder) override;
};

} // namespace wendrift
