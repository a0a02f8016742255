#pragma once

#include <QString>
#include <QtGlobal>

namespace wendrift {

// "512 B", "1.5 KB", "2.25 MB", "1.00 GB" — units of 1024, in the user's language and digits.
QString formatBytes(qint64 bytes);

// "—" for nothing, else B/s, KB/s or MB/s.
QString formatSpeed(double bytesPerSecond);

// Text from a peer with its control characters (U+0000 to U+001F and U+007F) replaced by "_",
// for a file name on disk or a log line, where they could rename or forge what follows.
QString replaceControlCharacters(QString text);

// "2 items could not be read" for a scan that missed some; nothing when it missed none.
QString unreadableNotice(int items);

} // namespace wendrift
