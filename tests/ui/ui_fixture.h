#pragma once

// Shared by the UI tests: the real services over a preference file in a temporary folder,
// their registry, networks the test decides on, and the peers and file helpers of the
// test-support library.

#include "config/config.h"
#include "controllers/app_services.h"
#include "core_services.h"
#include "files/share_intent_service.h"
#include "network/network_utils.h"
#include "platform/json_preference_store.h"
#include "platform/network_info.h"
#include "platform/system_standard_folders.h"
#include "support/files.h"
#include "support/loopback.h"
#include "support/no_network.h"
#include "support/recording_opener.h"
#include "support/scripted_peers.h"
#include "transfer/incoming_request.h"
#include "transfer/transfer_item.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <chrono>
#include <memory>

namespace wendrift::test {

using namespace std::chrono_literals;

// A private LAN that exists only for the test, so discovery tries to bind its socket
// without ever reaching a real network (the tests that use it keep the port taken).
class PrivateLan : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override { return QStringLiteral("10.77.0.5"); }
    QList<InterfaceAddresses> interfaces() override {
        return {{QStringLiteral("wlan0"), {QStringLiteral("10.77.0.5")}}};
    }
};

// Ports of their own, so tests never meet a running app or each other; short bind retries.
inline Config testConfig() {
    Config config;
    config.ports.discovery = freeUdpPort();
    config.ports.transfer = freeTcpPort();
    config.timings.bindRetryDelay = 10ms;
    return config;
}

// The services and their registry, as the composition root makes them, over a preference
// file that the test may fill before it loads the settings again.
struct ServicesFixture {
    explicit ServicesFixture(std::shared_ptr<NetworkInfo> network = std::make_shared<NoNetwork>(),
                             Config config = testConfig())
        : store(std::make_shared<JsonPreferenceStore>(
              dir.filePath(QStringLiteral("preferences.json")))),
          folders(std::make_shared<SystemStandardFolders>()), network(std::move(network)),
          core(
              *store, *folders,
              [network = this->network] { return resolveCurrentNetworkState(*network); },
              std::move(config)),
          registry(core, shareIntent,
                   PlatformServices{.preferences = store,
                                    .networkInfo = this->network,
                                    .standardFolders = folders,
                                    .opener = opener}) {}
    ~ServicesFixture() { QCoro::waitFor(core.shutdown()); }

    // Starts the services as the app's start does: this device, named so, listening on the
    // fixture's transfer port and saving into the test's folder. False when the start did
    // not complete at once, as it does without a network.
    bool start(const QString &name = QStringLiteral("Thor")) {
        settings.load();
        settings.setSavePath(saveFolder());
        const QCoro::Task<> started = transfers.initialize(
            makeSelfDevice(QStringLiteral("0123456789abcdef"), name, QStringLiteral("127.0.0.1"),
                           config.ports.transfer));
        return started.isReady() && transfers.isListening() && discovery.selfDevice();
    }

    QString saveFolder() const { return dir.filePath(QStringLiteral("received")); }

    QTemporaryDir dir;
    std::shared_ptr<JsonPreferenceStore> store;
    std::shared_ptr<SystemStandardFolders> folders;
    std::shared_ptr<NetworkInfo> network;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    CoreServices core;
    const Config &config = core.config();
    SettingsService &settings = core.settings();
    DiscoveryService &discovery = core.discovery();
    FileTransferService &transfers = core.transfers();
    ShareIntentService shareIntent;
    AppServices registry;
};

// Platform services over a preference file in a folder the test owns.
inline PlatformServices platformIn(const QTemporaryDir &dir) {
    return PlatformServices{
        .preferences =
            std::make_shared<JsonPreferenceStore>(dir.filePath(QStringLiteral("preferences.json"))),
        .networkInfo = std::make_shared<NoNetwork>(),
        .standardFolders = std::make_shared<SystemStandardFolders>(),
    };
}

// A sent transfer that completed, a received one that failed and one cancelled, as an
// earlier run left them in the history.
inline void storeEndedTransfers(PreferenceStore &preferences) {
    QStringList records;
    for (const auto &[status, direction] :
         {std::pair{TransferStatus::completed, TransferDirection::sending},
          std::pair{TransferStatus::failed, TransferDirection::receiving},
          std::pair{TransferStatus::cancelled, TransferDirection::receiving}}) {
        const TransferItem item({
            .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .fileName = QStringLiteral("notes-%1.txt").arg(toString(status)),
            .fileSize = 2048,
            .direction = direction,
            .peerName = QStringLiteral("Eve"),
            .peerIp = QStringLiteral("127.0.0.1"),
            .status = status,
            .bytesTransferred = status == TransferStatus::completed ? 2048 : 512,
        });
        records.append(
            QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact)));
    }
    preferences.setTextList(PreferenceKeys::transferHistory, records);
}

// The item of that name at or below the root, depth first.
inline QQuickItem *findItem(QQuickItem *root, const QString &objectName) {
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace wendrift::test
