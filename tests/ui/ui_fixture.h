#pragma once

// Shared by the UI tests: the real services over a preference file in a temporary folder,
// their registry, networks the test decides on, and a sender played byte by byte.

#include "app_services.h"
#include "config/config.h"
#include "models/incoming_request.h"
#include "platform/json_preference_store.h"
#include "platform/launchers.h"
#include "platform/network_info.h"
#include "platform/system_standard_folders.h"
#include "services/discovery_service.h"
#include "services/file_transfer_service.h"
#include "services/settings_service.h"
#include "services/share_intent_service.h"
#include "services/tcp_service.h"
#include "utils/network_utils.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <chrono>
#include <memory>

namespace wendrift::test {

using namespace std::chrono_literals;

// How long a wait on loopback may take on a loaded machine.
constexpr int loopbackWaitMs = 20000;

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

// Keeps the paths it is asked to open instead of starting a program.
class RecordingOpener : public Opener {
public:
    bool open(const QString &path) override {
        opened.append(path);
        return true;
    }

    QStringList opened;
};

// The four services and their registry, as the composition root makes them, over a
// preference file that the test may fill before it loads the settings.
struct ServicesFixture {
    explicit ServicesFixture(std::shared_ptr<NetworkInfo> network = std::make_shared<NoNetwork>(),
                             Config config = testConfig())
        : config(std::move(config)), store(std::make_shared<JsonPreferenceStore>(
                                         dir.filePath(QStringLiteral("preferences.json")))),
          folders(std::make_shared<SystemStandardFolders>()), network(std::move(network)),
          settings(*store, *folders),
          discovery(this->config, [this] { return resolveCurrentNetworkState(*this->network); }),
          transfers(discovery, settings, *store, this->config),
          registry({settings, discovery, transfers, shareIntent},
                   PlatformServices{.preferences = store,
                                    .networkInfo = this->network,
                                    .standardFolders = folders,
                                    .opener = opener},
                   this->config) {}

    // Starts the services as the app's start does: this device, named so, listening on the
    // fixture's transfer port and saving into the test's folder. False when the start did
    // not complete at once, as it does without a network.
    bool start(const QString &name = QStringLiteral("Thor")) {
        settings.load();
        settings.setSavePath(saveFolder());
        const QCoro::Task<> started =
            transfers.initialize(DeviceInfo{.id = QStringLiteral("0123456789abcdef"),
                                            .name = name,
                                            .ip = QStringLiteral("127.0.0.1"),
                                            .port = this->config.ports.transfer,
                                            .platform = QStringLiteral("linux")});
        return started.isReady() && transfers.isListening() && discovery.selfDevice();
    }

    QString saveFolder() const { return dir.filePath(QStringLiteral("received")); }

    QTemporaryDir dir;
    Config config;
    std::shared_ptr<JsonPreferenceStore> store;
    std::shared_ptr<SystemStandardFolders> folders;
    std::shared_ptr<NetworkInfo> network;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    SettingsService settings;
    DiscoveryService discovery;
    FileTransferService transfers;
    ShareIntentService shareIntent;
    AppServices registry;
};

// A peer that sends from the test over loopback: it writes exactly the bytes it is given
// and keeps every byte the receiver answers, the decision byte first.
class RawSender : public QObject {
public:
    explicit RawSender(quint16 port) {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { replies += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }

    // Connects and asks to send these files; false when no connection could be made.
    bool request(const QString &senderName, const QList<FileEntry> &files) {
        if (!QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                             loopbackWaitMs))
            return false;
        send(buildTransferHeader(senderName, files));
        return true;
    }

    void send(const QByteArray &bytes) {
        socket.write(bytes);
        socket.flush();
    }

    void close() { socket.disconnectFromHost(); }

    // The receiver's answer: 1 for yes, 0 for no; nothing while it has not answered.
    std::optional<int> decision() const {
        return replies.isEmpty() ? std::nullopt : std::optional<int>(replies.at(0));
    }
    bool isClosed() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;
    QByteArray replies;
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
