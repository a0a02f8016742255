#pragma once

#include "core_services.h"
#include "overlay_preference_store.h"
#include "platform/json_preference_store.h"
#include "platform/logind_sleep_inhibitor.h"
#include "platform/system_network_info.h"
#include "platform/system_standard_folders.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace wendrift::cli {

// A failure that ends the command, with its message for the user and the exit code.
class CommandError : public std::runtime_error {
public:
    CommandError(const QString &message, int exitCode)
        : std::runtime_error(message.toStdString()), message(message), exitCode(exitCode) {}

    const QString message;
    const int exitCode;
};

struct HostOptions {
    QString configDir;
    std::optional<QString> deviceName; // for this run only
    std::optional<QString> saveFolder; // for this run only
    quint16 transferPort = 0;          // 0: any free port
    // Whether the beacons carry the device's stored id, by which receivers keep their policy
    // for it: so for receiving and sending. A process that only looks (devices, doctor) has
    // an id of its own, so that a receiver beside it on the same folder is not mistaken for it.
    bool storedId = false;
};

// The preference file of a config folder. Throws CommandError when the folder is a file.
QString preferenceFileIn(const QString &configDir);

// The core brought up as the app brings it up: settings, the stored identity, discovery and
// the transfer service, over the same preference store and the machine's own network.
class Host {
public:
    // Loads the settings and makes sure the stored identity exists. Throws CommandError.
    explicit Host(const HostOptions &options);

    // Builds this device's record and starts discovery and the listening socket, or neither
    // for a command that only sends to given addresses. Throws CommandError when a socket
    // cannot be bound.
    QCoro::Task<> start(FileTransferService::Network network = FileTransferService::Network::start);
    // Ends every send and receive through its own clean-up; awaited before the host goes.
    QCoro::Task<> shutdown();

    SettingsService &settings() { return m_core->settings(); }
    DiscoveryService &discovery() { return m_core->discovery(); }
    FileTransferService &transfers() { return m_core->transfers(); }
    NetworkInfo &networkInfo() { return m_networkInfo; }
    // This device as it announces itself.
    DeviceInfo self() const;
    // True when discovery found a network to announce on.
    bool hasNetwork() const;

private:
    JsonPreferenceStore m_fileStore;
    OverlayPreferenceStore m_store;
    SystemStandardFolders m_folders;
    SystemNetworkInfo m_networkInfo;
    LogindSleepInhibitor m_sleepInhibitor;
    // Made once the command line's values lie over the store.
    std::unique_ptr<CoreServices> m_core;
    bool m_storedId = false;
};

class SignalWatcher;

// Resumes when discovery has news or an interrupt arrives, or when the time is up.
QCoro::Task<> waitForDiscoveryOrInterrupt(DiscoveryService &discovery, SignalWatcher &interrupts,
                                          std::chrono::milliseconds timeout);

} // namespace wendrift::cli
