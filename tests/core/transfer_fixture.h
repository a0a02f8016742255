#pragma once

#include "config/config.h"
#include "core_services.h"
#include "platform/json_preference_store.h"
#include "support/folders_in.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace wendrift::test {

// Timings short enough for tests; the transfer port is picked by the system.
inline Config testConfig() {
    Config config;
    config.ports.transfer = 0;
    config.timings.headerTimeout = std::chrono::milliseconds{1500};
    config.timings.decisionTimeout = std::chrono::milliseconds{1500};
    config.timings.connectTimeout = std::chrono::milliseconds{1500};
    return config;
}

// One device: its own preference file, save folder and services, with discovery kept
// off the network so only the transfer socket is real.
struct Device {
    // The preference file is the device's own unless one is given to share.
    explicit Device(const QString &root, Config config = testConfig(),
                    const QString &preferenceFile = {})
        : store(preferenceFile.isEmpty() ? root + QStringLiteral("/preferences.json")
                                         : preferenceFile),
          folders(root), core(store, folders, &NetworkState::empty, config) {
        settings.setSavePath(root + QStringLiteral("/received"));
    }
    // What still runs ends through its own clean-up, as when the app quits.
    ~Device() { QCoro::waitFor(core.shutdown()); }
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

    DeviceInfo self(const QString &name) const {
        return makeSelfDevice(name, name, QStringLiteral("127.0.0.1"), transfers.serverPort());
    }

    QString saveFolder() const { return *settings.customSavePath(); }

    JsonPreferenceStore store;
    FoldersIn folders;
    CoreServices core;
    SettingsService &settings = core.settings();
    DiscoveryService &discovery = core.discovery();
    FileTransferService &transfers = core.transfers();
};

} // namespace wendrift::test
