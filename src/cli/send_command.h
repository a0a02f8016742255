#pragma once

#include "arguments.h"
#include "files/file_source.h"

#include <QCoroTask>
#include <QList>

namespace wendrift::cli {

class Console;
class Host;
class SignalWatcher;

// Finds the target, sends the files to it and reports how it went; Ctrl-C cancels.
QCoro::Task<int> runSend(Host &host, Console &console, SignalWatcher &interrupts,
                         SendOptions options, QList<FileSource> files);

} // namespace wendrift::cli
