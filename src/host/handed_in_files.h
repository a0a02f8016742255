#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWindow;

namespace wendrift {

class ShareIntentService;
class SingleInstance;

// The items given on the app's command line, once the application object has taken the
// options that are its own: each made absolute, a relative one against the working folder
// of the start that gave it.
QStringList handedInPaths(const QStringList &arguments, const QString &workingFolder);

// Reads the items on a worker, off the event loop, and puts the files they stand for into
// the share intake, as a drop does: a file as itself, a folder as its regular files (links
// inside neither added nor entered). What is missing or cannot be read, an item or a part of
// a folder, is counted for the intake's notice instead. Nothing reaches an intake that is gone by
// then.
QCoro::Task<> handIn(QPointer<ShareIntentService> intake, QStringList paths);

// This start's items, and those that later starts hand to this instance, go into the share
// intake; for a later start the window also comes to the front, with the activation token
// that start was given.
void takeHandedInFiles(const QStringList &paths, SingleInstance &instance,
                       ShareIntentService &intake, QWindow &window);

} // namespace wendrift
