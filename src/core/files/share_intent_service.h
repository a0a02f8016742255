#pragma once

#include "files/file_source.h"

#include <QList>
#include <QObject>

namespace wendrift {

// Files the platform handed to the app for sending, until the home screen takes them.
class ShareIntentService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool hasPendingFiles() const { return !m_pendingFiles.isEmpty(); }
    // With the files, how many of the items the platform was handed could not be read
    // (missing, unreadable, not a file or folder), so that the home screen can say so once.
    void addPendingFiles(const QList<FileSource> &files, int unreadableItems = 0);
    // Hands over the pending files and forgets them; does not notify.
    QList<FileSource> consumePendingFileSources();
    // Hands over the count of unreadable items and forgets it; does not notify.
    int consumeUnreadableItemCount();

signals:
    void changed();

private:
    QList<FileSource> m_pendingFiles;
    int m_unreadableItems = 0;
};

} // namespace wendrift
