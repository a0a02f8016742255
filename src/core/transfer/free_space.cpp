/*
 * Compares a transfer's size with the room on the target's file system and words a translated
 * warning.
 */
#include "transfer/free_space.h"

#include "support/format.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>

namespace wendrift {

QString freeSpaceWarning(qint64 needed, qint64 available) {
    // An exact fit passes: 100 needed of 100 available gives no warning.
    if (available < 0 || needed <= available)
        return {};
    return QCoreApplication::translate("FreeSpace", "Not enough free space: %1 needed, %2 free")
        .arg(formatBytes(needed), formatBytes(available));
}

qint64 freeBytesFor(const QString &folder) {
    QFileInfo entry(folder);
    // With only /home/a present, /home/a/b/c is measured at /home/a.
    while (!entry.exists() && !entry.isRoot())
        entry.setFile(entry.absolutePath());
    const QStorageInfo storage(entry.absoluteFilePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

QString freeSpaceWarningFor(const QString &folder, qint64 needed) {
    return freeSpaceWarning(needed, freeBytesFor(folder));
}

} // namespace wendrift
