#pragma once

#include "arguments.h"
#include "identity/device_info.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace wendrift::cli {

class Console;
class Host;
class SignalWatcher;

// One device as a JSON line: id, name, code, ip, port, platform, receiving.
QJsonObject deviceJson(const DeviceInfo &device);

// A table with a heading: name, code, address:port, platform and the receiving flag.
QStringList formatDeviceTable(const QList<DeviceInfo> &devices);

// Listens for the wait and prints every device heard; Ctrl-C ends the wait early.
QCoro::Task<int> runDevices(Host &host, Console &console, SignalWatcher &interrupts,
                            DevicesOptions options);

} // namespace wendrift::cli
