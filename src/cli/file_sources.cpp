#include "file_sources.h"

#include "arguments.h"

#include <QDir>
#include <QFileInfo>

namespace wendrift::cli {

namespace {

// Appends the paths of the regular files below folder: a folder's own files first, then
// its sub-folders', each in name order. False when a folder cannot be listed.
bool listRegularFiles(const QString &folder, QStringList &files) {
    const QFileInfo info(folder);
    if (!info.isReadable() || !info.isExecutable())
        return false;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::DirsLast);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!listRegularFiles(entry.filePath(), files))
                return false;
        } else if (entry.isFile()) {
            files.append(entry.filePath());
        }
    }
    return true;
}

} // namespace

std::optional<QList<FileSource>> scanDir(const QString &folder) {
    QStringList paths;
    if (!listRegularFiles(folder, paths))
        return std::nullopt;
    QList<FileSource> files;
    for (const QString &path : std::as_const(paths)) {
        if (!QFileInfo(path).isFile())
            break;
        files.append(FileSource::fromPath(path));
    }
    return files;
}

CollectedSources collectSources(const QStringList &paths) {
    CollectedSources collected;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            throw UsageError(QStringLiteral("no such file or folder: %1").arg(path),
                             QStringLiteral("send"));
        if (info.isDir()) {
            const std::optional<QList<FileSource>> files = scanDir(info.absoluteFilePath());
            if (!files)
                collected.warnings.append(
                    QStringLiteral("cannot read all of folder %1; it adds no files").arg(path));
            else if (files->isEmpty())
                collected.warnings.append(QStringLiteral("folder %1 holds no files").arg(path));
            else
                collected.files.append(*files);
        } else if (info.isFile()) {
            if (!info.isReadable())
                throw UsageError(QStringLiteral("cannot read %1").arg(path),
                                 QStringLiteral("send"));
            collected.files.append(FileSource::fromPath(info.absoluteFilePath()));
        } else {
            throw UsageError(QStringLiteral("not a regular file or folder: %1").arg(path),
                             QStringLiteral("send"));
        }
    }
    if (collected.files.isEmpty())
        throw UsageError(QStringLiteral("nothing to send: no files found in the given paths"),
                         QStringLiteral("send"));
    return collected;
}

} // namespace wendrift::cli
