#pragma once

#include <QString>
#include <QtGlobal>

namespace wendrift {

// "Not enough free space: 4.52 GB needed, 1.20 GB free" when `needed` bytes exceed the
// `available` ones; nothing when they fit or `available` is unknown (negative).
QString freeSpaceWarning(qint64 needed, qint64 available);

// The bytes free for receiving into `folder`, on the file system that holds it (or, while it
// does not exist yet, the nearest folder above it, where it will be made); -1 when not known.
qint64 freeBytesFor(const QString &folder);

// The warning for receiving `needed` bytes into `folder`, whose room freeBytesFor() measures.
QString freeSpaceWarningFor(const QString &folder, qint64 needed);

} // namespace wendrift
