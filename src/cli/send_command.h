#pragma once

#include "arguments.h"
#include "files/file_source.h"

#include <QCoroTask>
#include <QList>

namespace wendrift::cli {

class Console;
class Host;
class SignalWatcher;

// Finds every target, sends the files to all of them at once and reports how each send
// went; Ctrl-C cancels them all.
QCoro::Task<int> runSend(Host &host, Console &console, SignalWatcher &interrupts,
                         SendOptions options, QList<FileSource> files);

} // namespace wendrift::cli
