#pragma once

// Shared by the UI tests: the real services over a preference file in a temporary folder,
// their registry, and networks the test decides on.

#include "app_services.h"
#include "config/config.h"
#include "platform/json_preference_store.h"
#include "platform/network_info.h"
#include "platform/system_standard_folders.h"
#include "services/discovery_service.h"
#include "services/file_transfer_service.h"
#include "services/settings_service.h"
#include "services/share_intent_service.h"
#include "utils/network_utils.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <chrono>
#include <memory>

namespace wendrift::test {

using namespace std::chrono_literals;

// A machine without any network: the start must still complete.
class NoNetwork : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override { return std::nullopt; }
    QList<InterfaceAddresses> interfaces() override { return {}; }
};

// A private LAN that exists only for the test, so discovery tries to bind its socket
// without ever reaching a real network (the tests that use it keep the port taken).
class PrivateLan : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override { return QStringLiteral("10.77.0.5"); }
    QList<InterfaceAddresses> interfaces() override {
        return {{QStringLiteral("wlan0"), {QStringLiteral("10.77.0.5")}}};
    }
};

inline quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress);
    return probe.localPort();
}

inline quint16 freeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// Ports of their own, so tests never meet a running app or each other; short bind retries.
inline Config testConfig() {
    Config config;
    config.ports.discovery = freeUdpPort();
    config.ports.transfer = freeTcpPort();
    config.timings.bindRetryDelay = 10ms;
    return config;
}

// The four services and their registry, as the composition root makes them, over a
// preference file that the test may fill before it loads the settings.
struct ServicesFixture {
    explicit ServicesFixture(std::shared_ptr<NetworkInfo> network = std::make_shared<NoNetwork>())
        : store(std::make_shared<JsonPreferenceStore>(
              dir.filePath(QStringLiteral("preferences.json")))),
          folders(std::make_shared<SystemStandardFolders>()), network(std::move(network)),
          settings(*store, *folders),
          discovery(config, [this] { return resolveCurrentNetworkState(*this->network); }),
          transfers(discovery, settings, *store, config),
          registry({settings, discovery, transfers, shareIntent},
                   PlatformServices{.preferences = store,
                                    .networkInfo = this->network,
                                    .standardFolders = folders},
                   config) {}

    QTemporaryDir dir;
    Config config = testConfig();
    std::shared_ptr<JsonPreferenceStore> store;
    std::shared_ptr<SystemStandardFolders> folders;
    std::shared_ptr<NetworkInfo> network;
    SettingsService settings;
    DiscoveryService discovery;
    FileTransferService transfers;
    ShareIntentService shareIntent;
    AppServices registry;
};

} // namespace wendrift::test
