#include "utils/file_scan.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPromise>

#include <thread>

namespace wendrift {

namespace {

bool stopped(const StopFlag &stop) {
    return stop && stop->load();
}

// Appends the paths of the regular files below folder: a folder's own files first, then
// its sub-folders', each in name order. False when a folder cannot be listed or the scan
// was stopped. Qt lists a folder it cannot open as empty, so its permissions are asked first.
bool listRegularFiles(const QString &folder, QStringList &files, const StopFlag &stop) {
    const QFileInfo info(folder);
    if (!info.isReadable() || !info.isExecutable())
        return false;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::DirsLast);
    for (const QFileInfo &entry : entries) {
        if (stopped(stop))
            return false;
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!listRegularFiles(entry.filePath(), files, stop))
                return false;
        } else if (entry.isFile()) {
            files.append(entry.filePath());
        }
    }
    return true;
}

} // namespace

std::optional<QList<FileSource>> scanDir(const QString &folder, const StopFlag &stop) {
    QStringList paths;
    if (!listRegularFiles(folder, paths, stop))
        return std::nullopt;
    QList<FileSource> files;
    for (const QString &path : std::as_const(paths)) {
        if (stopped(stop))
            return std::nullopt;
        const QFileInfo file(path);
        if (!file.isFile())
            break;
        files.append(FileSource{file.fileName(), file.size(), path, {}});
    }
    return files;
}

QList<FileSource> indexDroppedItems(const QStringList &paths, const StopFlag &stop) {
    QList<FileSource> files;
    for (const QString &path : paths) {
        if (stopped(stop))
            return {};
        const QFileInfo item(path);
        if (item.isDir()) {
            if (const std::optional<QList<FileSource>> found = scanDir(path, stop))
                files.append(*found);
        } else if (item.isFile()) {
            files.append(FileSource{item.fileName(), item.size(), path, {}});
        }
    }
    return stopped(stop) ? QList<FileSource>{} : files;
}

QCoro::Task<QList<FileSource>> indexDroppedItemsInBackground(QStringList paths, StopFlag stop) {
    QPromise<QList<FileSource>> promise;
    const QFuture<QList<FileSource>> result = promise.future();
    promise.start();
    // Detached, and owning everything it touches: the caller may be gone, or the
    // application quitting, before it ends.
    std::thread([promise = std::move(promise), paths = std::move(paths),
                 stop = std::move(stop)]() mutable {
        promise.addResult(indexDroppedItems(paths, stop));
        promise.finish();
    }).detach();
    co_return co_await result;
}

} // namespace wendrift
