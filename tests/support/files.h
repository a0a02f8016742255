#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wendrift::test {

// The same bytes for the same seed.
QByteArray randomBytes(qint64 size, quint32 seed);

// Writes the file whole, or ends the test run; answers its path.
QString writeFile(const QString &path, const QByteArray &content);
// The file's bytes; nothing when it cannot be read.
QByteArray readFile(const QString &path);

// The entries directly inside a folder, sorted by code point.
QStringList entries(const QString &folder);
// Every file and link below a folder, as sorted paths relative to it.
QStringList filesUnder(const QString &root);

} // namespace wendrift::test
