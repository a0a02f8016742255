#pragma once

#include "config/config.h"
#include "platform/json_preference_store.h"
#include "platform/standard_folders.h"
#include "services/discovery_service.h"
#include "services/file_transfer_service.h"
#include "services/settings_service.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace wendrift::test {

// Downloads and Documents inside a test folder.
class FoldersIn : public StandardFolders {
public:
    explicit FoldersIn(QString root) : m_root(std::move(root)) {}
    std::optional<QString> downloads() override { return m_root + QStringLiteral("/Downloads"); }
    std::optional<QString> documents() override { return m_root + QStringLiteral("/Documents"); }

private:
    QString m_root;
};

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
        : store(preferenceFile.isEmpty() ? root + QStringLiteral("/preferences.json") : preferenceFile),
          folders(root),
          settings(store, folders),
          discovery(config, [] { return NetworkState::empty(); }),
          transfers(discovery, settings, store, config) {
        settings.setSavePath(root + QStringLiteral("/received"));
    }

    DeviceInfo self(const QString &name) const {
        return DeviceInfo{.id = name, .name = name, .ip = QStringLiteral("127.0.0.1"),
                          .port = transfers.serverPort(), .lastSeen = {}, .isReceiving = true,
                          .platform = QStringLiteral("linux")};
    }

    QString saveFolder() const { return *settings.customSavePath(); }

    JsonPreferenceStore store;
    FoldersIn folders;
    SettingsService settings;
    DiscoveryService discovery;
    FileTransferService transfers;
};

} // namespace wendrift::test
