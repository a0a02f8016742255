/*
 * Makes, writes and reads back test files and lists folders in a repeatable order, so that tests
 * can compare contents and trees directly.
 */
#include "support/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace wendrift::test {

QByteArray randomBytes(qint64 size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    // Fills the buffer four bytes at a time and cuts the last word short: for size 10 the copies
    // are 4, 4 and 2 bytes.
    for (qint64 at = 0; at < size; at += qint64(sizeof(quint32))) {
        const quint32 word = generator.generate();
        std::memcpy(bytes.data() + at, &word, std::min<qint64>(sizeof word, size - at));
    }
    return bytes;
}

QString writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList entries(const QString &folder) {
    // System and Hidden bring in dangling links and dot files, which a plain listing leaves out.
    // Sorting is left to the list, whose order does not depend on the locale.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Unsorted);
    names.sort();
    return names;
}

QStringList filesUnder(const QString &root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace wendrift::test
