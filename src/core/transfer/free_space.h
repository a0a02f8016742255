#pragma once

#include <QString>
#include <QtGlobal>

namespace wendrift {

// "Not enough free space: 4.52 GB needed, 1.20 GB free" when `needed` bytes exceed the
// `available` ones; nothing when they fit or `available` is unknown (negative).
QString freeSpaceWarning(qint64 needed, qint64 available);

// The same for receiving `needed` bytes into `folder`, measured on the file system that holds
// it (or, while it does not exist yet, the nearest folder above it, where it will be made).
QString freeSpaceWarningFor(const QString &folder, qint64 needed);

} // namespace wendrift
