#pragma once

#include "files/file_source.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wendrift::cli {

struct CollectedSources {
    QList<FileSource> files;
    QStringList warnings; // folders with parts that could not be read, or no file
};

// The files to send for the paths given on the command line, in the given order. A path
// that is a link is followed. Throws UsageError for a path that does not exist or is
// neither a readable file nor a folder, and when nothing is left to send. A folder adds
// what scanFolder finds in it, as a dropped folder does.
CollectedSources collectSources(const QStringList &paths);

} // namespace wendrift::cli
