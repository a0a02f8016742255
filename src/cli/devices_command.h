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

// Sets or forgets the receive policy of a device in the preference file of the config folder
// and says what it did; forgetting a device that is not kept exits with exitNotFound. Throws
// CommandError when the file cannot be written.
int runPolicyChange(Console &console, const QString &configDir, const PolicyChange &change);

// Listens for the wait and prints every device heard; Ctrl-C ends the wait early.
QCoro::Task<int> runDevices(Host &host, Console &console, SignalWatcher &interrupts,
                            DevicesOptions options);

} // namespace wendrift::cli
