/*
 * Turns paths from a command line into files in the share intake. This start's paths and those a
 * later start sends over both go through handIn(), which runs detached, so its scan can outlast
 * the call that began it.
 */
#include "handed_in_files.h"

#include "bring_to_front.h"
#include "files/file_scan.h"
#include "files/share_intent_service.h"
#include "single_instance.h"
#include "support/detached.h"

#include <QDir>

namespace wendrift {

QStringList handedInPaths(const QStringList &arguments, const QString &workingFolder) {
    const QDir working(workingFolder);
    QStringList paths;
    // With the working folder /home/eve, a.txt becomes /home/eve/a.txt; an absolute argument keeps
    // its path.
    for (const QString &argument : arguments)
        paths.append(working.absoluteFilePath(argument));
    return paths;
}

QCoro::Task<> handIn(QPointer<ShareIntentService> intake, QStringList paths) {
    if (paths.isEmpty())
        co_return;
    const FoundFiles items = co_await scanItemsInBackground(std::move(paths));
    if (intake && (!items.files.isEmpty() || items.unreadable > 0))
        intake->addPendingFiles(items.files, items.unreadable);
}

void takeHandedInFiles(const QStringList &paths, SingleInstance &instance,
                       ShareIntentService &intake, QWindow &window) {
    runDetached(handIn(&intake, paths), "taking handed-in files");
    // The window is the connection's context, so the lambda is no longer called once the window is
    // destroyed.
    QObject::connect(&instance, &SingleInstance::pathsHandedIn, &window,
                     [&intake, &window](const QStringList &later, const QString &token) {
                         runDetached(handIn(&intake, later), "taking handed-in files");
                         bringToFront(window, token);
                     });
}

} // namespace wendrift
