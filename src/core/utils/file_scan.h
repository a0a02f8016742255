#pragma once

#include "models/file_source.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace wendrift {

// Abandons a scan early when set (checked between entries); may be shared with a worker.
// An abandoned scan answers as if it had found nothing.
using StopFlag = std::shared_ptr<std::atomic_bool>;

// The regular files inside a folder and its sub-folders: a folder's own files first, then its
// sub-folders', each in name order, named by their base name. Links inside the folder are
// neither added nor entered. The whole listing is made before any file is measured; a file
// that can no longer be measured ends the result there. Nothing when the folder or one of
// its sub-folders cannot be listed.
std::optional<QList<FileSource>> scanDir(const QString &folder, const StopFlag &stop = {});

// The files that dropped items stand for, in the items' order: a file as itself, a folder as
// scanDir finds it. Links given here are followed; anything else (missing, broken links,
// special files) is left out.
QList<FileSource> indexDroppedItems(const QStringList &paths, const StopFlag &stop = {});

// indexDroppedItems on a worker thread, off the event loop; the result comes back on the
// caller's thread. Setting `stop` (e.g. in a controller's destructor) abandons it. The worker
// is never waited for: one stuck on a hung mount cannot hold up anything else.
QCoro::Task<QList<FileSource>> indexDroppedItemsInBackground(QStringList paths, StopFlag stop);

} // namespace wendrift
