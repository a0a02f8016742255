#pragma once

#include "files/file_source.h"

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

// What a scan found: the files, and how many items it could not read (a folder it could not
// list, a file it could not read or measure, a given item that is gone or neither a file nor a
// folder). What could not be read never costs what could.
struct FoundFiles {
    QList<FileSource> files;
    int unreadable = 0;
};

// The regular files inside a folder and its sub-folders: a folder's own files first, then its
// sub-folders', each in name order, named by their base name. Links inside the folder are
// neither added nor entered, nor are other special files. The whole listing is made before any
// file is measured.
FoundFiles scanFolder(const QString &folder, const StopFlag &stop = {});

// The files that items (dropped, handed in, given on a command line) stand for, in the items'
// order: a file as itself, a folder as scanFolder finds it. Links given here are followed.
FoundFiles scanItems(const QStringList &paths, const StopFlag &stop = {});

// scanItems on a worker thread, off the event loop; the result comes back on the caller's
// thread. Setting `stop` (e.g. in a controller's destructor) abandons it. The worker is never
// waited for: one stuck on a hung mount cannot hold up anything else.
QCoro::Task<FoundFiles> scanItemsInBackground(QStringList paths, StopFlag stop = {});

} // namespace wendrift
