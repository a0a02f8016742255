#pragma once

#include "models/file_source.h"

#include <QList>
#include <QObject>

namespace wendrift {

// Files the platform handed to the app for sending, until the home screen takes them.
class ShareIntentService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool hasPendingFiles() const { return !m_pendingFiles.isEmpty(); }
    void addPendingFiles(const QList<FileSource> &files);
    // Hands over the pending files and forgets them; does not notify.
    QList<FileSource> consumePendingFileSources();

signals:
    void changed();

private:
    QList<FileSource> m_pendingFiles;
};

} // namespace wendrift
