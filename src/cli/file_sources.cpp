/*
 * Turns the command line's paths into one flat list of files to send, checking each path on the
 * way. A path that cannot be used throws and drops the whole list, while a folder that is empty or
 * partly unreadable adds a warning for the caller to show.
 */
#include "file_sources.h"

#include "arguments.h"
#include "files/file_scan.h"
#include "support/format.h"
#include "text.h"

#include <QFileInfo>

namespace wendrift::cli {

CollectedSources collectSources(const QStringList &paths) {
    CollectedSources collected;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            throw UsageError(Cli::tr("no such file or folder: %1").arg(path),
                             QStringLiteral("send"));
        if (info.isDir()) {
            const FoundFiles found = scanFolder(info.absoluteFilePath());
            // Unreadable parts are reported first, so a folder that yields no file because of them
            // is not called empty.
            if (found.unreadable > 0)
                collected.warnings.append(Cli::tr("in folder %1, %2; sending the rest")
                                              .arg(path, unreadableNotice(found.unreadable)));
            else if (found.files.isEmpty())
                collected.warnings.append(Cli::tr("folder %1 holds no files").arg(path));
            collected.files.append(found.files);
        } else if (info.isFile()) {
            if (!info.isReadable())
                throw UsageError(Cli::tr("cannot read %1").arg(path), QStringLiteral("send"));
            collected.files.append(FileSource::fromPath(info.absoluteFilePath()));
        } else {
            throw UsageError(Cli::tr("not a regular file or folder: %1").arg(path),
                             QStringLiteral("send"));
        }
    }
    // Reached with an empty list when no path was given or the folders held no usable file; the
    // warnings are lost with the throw.
    if (collected.files.isEmpty())
        throw UsageError(QStringLiteral("nothing to send: no files found in the given paths"),
                         QStringLiteral("send"));
    return collected;
}

} // namespace wendrift::cli
