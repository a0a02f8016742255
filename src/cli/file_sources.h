#pragma once

#include "models/file_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wendrift::cli {

// The regular files inside a folder and its sub-folders, as a dropped folder adds them.
// Links inside the folder are neither added nor entered. The whole listing is made before
// any file is measured; a file that can no longer be measured ends the result there.
// Nothing when the folder or one of its sub-folders cannot be listed.
std::optional<QList<FileSource>> scanDir(const QString &folder);

struct CollectedSources {
    QList<FileSource> files;
    QStringList warnings; // folders that could not be read or held no file
};

// The files to send for the paths given on the command line, in the given order. A path
// that is a link is followed. Throws UsageError for a path that does not exist or is
// neither a readable file nor a folder, and when nothing is left to send.
CollectedSources collectSources(const QStringList &paths);

} // namespace wendrift::cli
