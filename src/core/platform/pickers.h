#pragma once

#include "files/file_source.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace wendrift {

// The native dialog that picks files to send.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    virtual QCoro::Task<QList<FileSource>> pickFiles() = 0;
    // Drops temporary copies the dialog may have made of picked files.
    virtual void clearTemporaryFiles() = 0;
};

// The native dialog that picks a folder.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    virtual QCoro::Task<std::optional<QString>> pickFolder(const QString &startFolder) = 0;
};

} // namespace wendrift
