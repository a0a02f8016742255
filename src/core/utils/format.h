#pragma once

#include <QString>
#include <QtGlobal>

namespace wendrift {

// "512 B", "1.5 KB", "2.25 MB", "1.00 GB" — units of 1024.
QString formatBytes(qint64 bytes);

// "—" for nothing, else B/s, KB/s or MB/s.
QString formatSpeed(double bytesPerSecond);

// Counted nouns: "1 file", "2 files".
QString countedNoun(qint64 count, const QString &noun);

} // namespace wendrift
