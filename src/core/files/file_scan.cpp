#include "files/file_scan.h"

#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPromise>

#include <algorithm>
#include <thread>

namespace wendrift {

namespace {

bool stopped(const StopFlag &stop) {
    return stop && stop->load();
}

// Appends the paths of the regular files below folder: a folder's own files first, then
// its sub-folders', each in name order; counts the folders that cannot be listed. False when
// the scan was stopped. Qt lists a folder it cannot open as empty, so its permissions are
// asked first. The entries' types come with the listing, so no entry is looked at on its own.
bool listRegularFiles(const QString &folder, QStringList &files, int &unlisted,
                      const StopFlag &stop) {
    const QFileInfo info(folder);
    if (!info.isReadable() || !info.isExecutable()) {
        ++unlisted;
        return true;
    }
    QStringList filePaths;
    QStringList folderPaths;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            folderPaths.append(entries.filePath());
        else if (entry.isFile())
            filePaths.append(entries.filePath());
    }
    // The paths share the folder's, so they sort as the names do.
    std::sort(filePaths.begin(), filePaths.end());
    std::sort(folderPaths.begin(), folderPaths.end());
    files.append(filePaths);
    for (const QString &inner : std::as_const(folderPaths)) {
        if (stopped(stop) || !listRegularFiles(inner, files, unlisted, stop))
            return false;
    }
    return !stopped(stop);
}

// The file as it is now, or nothing when it has gone or cannot be read.
std::optional<FileSource> measured(const QString &path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    return FileSource{file.fileName(), file.size(), path, {}};
}

} // namespace

FoundFiles scanFolder(const QString &folder, const StopFlag &stop) {
    QStringList paths;
    FoundFiles found;
    if (!listRegularFiles(folder, paths, found.unreadable, stop))
        return {};
    for (const QString &path : std::as_const(paths)) {
        if (stopped(stop))
            return {};
        if (const std::optional<FileSource> file = measured(path))
            found.files.append(*file);
        else
            ++found.unreadable;
    }
    return found;
}

FoundFiles scanItems(const QStringList &paths, const StopFlag &stop) {
    FoundFiles found;
    for (const QString &path : paths) {
        if (stopped(stop))
            return {};
        if (QFileInfo(path).isDir()) {
            const FoundFiles inside = scanFolder(path, stop);
            found.files.append(inside.files);
            found.unreadable += inside.unreadable;
        } else if (const std::optional<FileSource> file = measured(path)) {
            found.files.append(*file);
        } else {
            ++found.unreadable;
        }
    }
    return stopped(stop) ? FoundFiles{} : found;
}

QCoro::Task<FoundFiles> scanItemsInBackground(QStringList paths, StopFlag stop) {
    QPromise<FoundFiles> promise;
    const QFuture<FoundFiles> result = promise.future();
    promise.start();
    // Detached, and owning everything it touches: the caller may be gone, or the
    // application quitting, before it ends.
    std::thread([promise = std::move(promise), paths = std::move(paths),
                 stop = std::move(stop)]() mutable {
        promise.addResult(scanItems(paths, stop));
        promise.finish();
    }).detach();
    co_return co_await result;
}

} // namespace wendrift
