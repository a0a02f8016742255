#pragma once

#include "arguments.h"
#include "transfer/incoming_request.h"

#include <QCoroTask>
#include <QStringList>

namespace wendrift::cli {

class Console;
class Host;
class SignalWatcher;

// What the accept dialog shows of a request: the title, the sender with its device code and
// address, the total, the files with their sizes (the first maxFiles of them) and, when
// there is one, the free-space warning.
QStringList describeRequest(const IncomingRequest &request, const QString &freeSpaceWarning,
                            int maxFiles = 20);

// "Do you want to receive this file?" or "… these files?"
QString requestQuestion(const IncomingRequest &request);

// Whether one of the devices named with --accept-from sent the request: by its name (any
// case), the code of its address, or the id of the device whose beacons come from there.
bool isAcceptedFrom(const QStringList &devices, const IncomingRequest &request);

// Whether a typed answer is a yes; anything else, an empty line included, is a no.
bool isYes(const QString &answer);

// Keeps this device receiving and answers the requests that arrive, one at a time: a request
// that arrives while another is being answered or received is declined. Runs until Ctrl-C,
// or with --once until the first request has ended.
QCoro::Task<int> runReceive(Host &host, Console &console, SignalWatcher &interrupts,
                            ReceiveOptions options, bool inputIsTerminal);

} // namespace wendrift::cli
