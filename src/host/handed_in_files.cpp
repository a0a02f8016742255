#include "handed_in_files.h"

#include "bring_to_front.h"
#include "services/share_intent_service.h"
#include "single_instance.h"
#include "utils/detached.h"
#include "utils/file_scan.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPromise>

#include <thread>

namespace wendrift {

namespace {

struct HandedInItems {
    QList<FileSource> files;
    int unreadable = 0;
};

// A folder counts as unreadable when it or one of its sub-folders cannot be listed.
HandedInItems readItems(const QStringList &paths) {
    HandedInItems items;
    for (const QString &path : paths) {
        const QFileInfo item(path);
        std::optional<QList<FileSource>> found;
        if (item.isDir())
            found = scanDir(path);
        else if (item.isFile() && item.isReadable())
            found = QList<FileSource>{FileSource::fromPath(path)};
        if (found)
            items.files.append(*found);
        else
            ++items.unreadable;
    }
    return items;
}

} // namespace

QStringList handedInPaths(const QStringList &arguments, const QString &workingFolder) {
    const QDir working(workingFolder);
    QStringList paths;
    for (const QString &argument : arguments)
        paths.append(working.absoluteFilePath(argument));
    return paths;
}

QCoro::Task<> handIn(QPointer<ShareIntentService> intake, QStringList paths) {
    if (paths.isEmpty())
        co_return;
    QPromise<HandedInItems> promise;
    const QFuture<HandedInItems> result = promise.future();
    promise.start();
    // Detached, and owning what it touches, as a drop's scan: one stuck on a hung mount
    // holds up nothing else.
    std::thread([promise = std::move(promise), paths = std::move(paths)]() mutable {
        promise.addResult(readItems(paths));
        promise.finish();
    }).detach();
    const HandedInItems items = co_await result;
    if (intake && (!items.files.isEmpty() || items.unreadable > 0))
        intake->addPendingFiles(items.files, items.unreadable);
}

void takeHandedInFiles(const QStringList &paths, SingleInstance &instance,
                       ShareIntentService &intake, QWindow &window) {
    runDetached(handIn(&intake, paths), "taking handed-in files");
    QObject::connect(&instance, &SingleInstance::pathsHandedIn, &window,
                     [&intake, &window](const QStringList &later) {
                         runDetached(handIn(&intake, later), "taking handed-in files");
                         bringToFront(window);
                     });
}

} // namespace wendrift
