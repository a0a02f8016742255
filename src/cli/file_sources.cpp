#include "file_sources.h"

#include "arguments.h"
#include "utils/file_scan.h"

#include <QFileInfo>

namespace wendrift::cli {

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
