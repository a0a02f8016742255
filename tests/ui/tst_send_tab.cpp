// The Send tab: which peers it offers, how its list follows discovery's beacons, the manual
// refresh, the status line, help and placeholder by discovery's state, and the address typed
// by hand. Discovery runs for real on loopback and
// hears its peers from a UDP socket of the test.
#include "../core/discovery_fixture.h"

#include "controllers/app_services.h"
#include "controllers/send_tab_controller.h"
#include "core_services.h"
#include "devices/device_policies.h"
#include "files/share_intent_service.h"
#include "identity/identity.h"
#include "models/device_icon.h"
#include "models/peer_list_model.h"
#include "platform/json_preference_store.h"
#include "platform/system_standard_folders.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>

using namespace wendrift;
using namespace wendrift::test;

namespace {

const QString selfId = QStringLiteral("5e1f000000000001");
const QString selfIp = QStringLiteral("127.0.0.2");

// "id name ip on|off" → a peer record; "on" is receiving.
DeviceInfo peerFrom(const QString &line) {
    const QStringList field = line.split(QLatin1Char(' '));
    DeviceInfo peer = device(field[0], field[1]);
    peer.ip = field[2];
    peer.isReceiving = field[3] == u"on";
    return peer;
}

QList<DeviceInfo> peersFrom(const QStringList &lines) {
    QList<DeviceInfo> peers;
    for (const QString &line : lines)
        peers.append(peerFrom(line));
    return peers;
}

QStringList rowNames(const QAbstractItemModel &model) {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.index(row, 0).data(PeerListModel::NameRole).toString());
    return result;
}

// The services of the app around a discovery service that runs on loopback: this device is
// 127.0.0.2 there, and the test's socket plays the peers.
struct LoopbackServices {
    explicit LoopbackServices(Config config = shortConfig())
        : network(loopbackNetwork(selfIp)), store(std::make_shared<JsonPreferenceStore>(
                                                dir.filePath(QStringLiteral("preferences.json")))),
          core(*store, folders, network.resolver(), std::move(config)),
          registry(core, shareIntent, PlatformServices{.preferences = store}) {}
    ~LoopbackServices() { QCoro::waitFor(core.shutdown()); }

    static Config shortConfig() {
        Config config = fastConfig();
        // Beacons from the test arrive once; they must not expire during a test.
        config.timings.peerExpiry = 60s;
        // Long against the scan window, so that the scan ends well within a refresh.
        config.timings.refreshSettle = 1000ms;
        return config;
    }

    bool start() {
        const auto started = follow(discovery.start(device(selfId, QStringLiteral("Self"))));
        return started->done && !started->error && discovery.hasSocket();
    }

    void announce(const QString &line) {
        peerSocket.writeDatagram(QByteArrayLiteral("WENDRIFT:") + peerFrom(line).toBeacon(),
                                 QHostAddress::LocalHost, config.ports.discovery);
    }

    QTemporaryDir dir;
    FakeNetwork network;
    std::shared_ptr<JsonPreferenceStore> store;
    SystemStandardFolders folders;
    CoreServices core;
    const Config &config = core.config();
    DiscoveryService &discovery = core.discovery();
    ShareIntentService shareIntent;
    AppServices registry;
    QUdpSocket peerSocket;
};

std::unique_ptr<SendTabController> tabOver(LoopbackServices &services,
                                           const DeviceInfo &ownDevice = {}) {
    auto tab = std::make_unique<SendTabController>();
    tab->setOwnDevice(DeviceRecord(ownDevice));
    tab->attach(services.registry);
    return tab;
}

} // namespace

class TestSendTab : public LoggedTest {
    Q_OBJECT

private slots:
    // Peers in receiving mode are offered, in the order given, except this device: by its
    // identifier or by its address, taken from discovery's record when there is one.
    void visiblePeersRule_data() {
        QTest::addColumn<QStringList>("peers");
        QTest::addColumn<QString>("self"); // discovery's record; empty when it has none
        QTest::addColumn<QString>("own");  // the record the start built
        QTest::addColumn<QStringList>("expected");
        const QString own = QStringLiteral("own1 Own 10.0.0.1 on");
        const QString self = QStringLiteral("self1 Self 10.0.0.2 on");

        QTest::addRow("only receiving peers, order kept")
            << QStringList{"a Ada 10.0.0.5 on", "b Bob 10.0.0.6 off", "c Cid 10.0.0.7 on"} << self
            << own << QStringList{"Ada", "Cid"};
        QTest::addRow("own identifier, any address")
            << QStringList{"self1 Echo 10.0.0.9 on", "a Ada 10.0.0.5 on"} << self << own
            << QStringList{"Ada"};
        QTest::addRow("own address, any identifier")
            << QStringList{"twin Twin 10.0.0.2 on", "a Ada 10.0.0.5 on"} << self << own
            << QStringList{"Ada"};
        QTest::addRow("discovery's record stands for this device")
            << QStringList{"own1 Old 10.0.0.8 on", "x Xia 10.0.0.1 on"} << self << own
            << QStringList{"Old", "Xia"};
        QTest::addRow("without it, the start's record")
            << QStringList{"own1 Old 10.0.0.8 on", "x Xia 10.0.0.1 on", "a Ada 10.0.0.2 on"}
            << QString() << own << QStringList{"Ada"};
        QTest::addRow("nobody receiving")
            << QStringList{"a Ada 10.0.0.5 off"} << self << own << QStringList{};
    }

    void visiblePeersRule() {
        QFETCH(QStringList, peers);
        QFETCH(QString, self);
        QFETCH(QString, own);
        QFETCH(QStringList, expected);
        const std::optional<DeviceInfo> selfDevice =
            self.isEmpty() ? std::nullopt : std::optional<DeviceInfo>(peerFrom(self));

        QCOMPARE(names(visiblePeers(peersFrom(peers), selfDevice, peerFrom(own))), expected);
    }

    // The list follows real beacons row by row: peers come in name order, a repeated beacon
    // changes nothing, a rename moves its row, a peer leaving receiving mode loses its row,
    // and the list is never reset.
    void listFollowsBeacons() {
        LoopbackServices services;
        QVERIFY(services.start());
        // The start's record has another address than discovery's; discovery's counts.
        PeerListModel model(services.discovery);
        model.setOwnDevice(peerFrom(QStringLiteral("old Old 127.0.0.50 on")));
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

        services.announce(QStringLiteral("c3 Cleo 127.0.0.9 on"));
        services.announce(QStringLiteral("b2 Bob 127.0.0.5 on"));
        services.announce(QStringLiteral("a1 Ann 127.0.0.6 off"));
        services.announce(QStringLiteral("t4 Twin 127.0.0.2 on"));
        services.announce(QStringLiteral("o5 Olaf 127.0.0.50 on"));
        QTRY_COMPARE(services.discovery.peers().size(), 5);
        QCOMPARE(rowNames(model), (QStringList{"Bob", "Cleo", "Olaf"}));
        QCOMPARE(model.count(), 3);

        const QModelIndex bob = model.index(0, 0);
        QCOMPARE(bob.data(PeerListModel::CodeRole).toString(),
                 deviceCode(QStringLiteral("127.0.0.5")));
        QCOMPARE(bob.data(PeerListModel::IconRole).toString(), QStringLiteral("computer"));
        QCOMPARE(bob.data(PeerListModel::PlatformRole).toString(), QStringLiteral("linux"));
        const auto record = bob.data(PeerListModel::DeviceRole).value<DeviceRecord>();
        QCOMPARE(record.id(), QStringLiteral("b2"));
        QCOMPARE(record.ip(), QStringLiteral("127.0.0.5"));
        QCOMPARE(record.port(), 45679);

        // Beacons that only repeat what is shown.
        QSignalSpy rowChanges(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        services.announce(QStringLiteral("b2 Bob 127.0.0.5 on"));
        services.announce(QStringLiteral("c3 Cleo 127.0.0.9 on"));
        // Beacons are read in order: once Ann is in, the repeats before her were read.
        services.announce(QStringLiteral("a1 Ann 127.0.0.6 on"));
        QTRY_COMPARE(rowNames(model), (QStringList{"Ann", "Bob", "Cleo", "Olaf"}));
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(rowChanges.size() + removals.size() + moves.size(), 0);

        services.announce(QStringLiteral("b2 Zed 127.0.0.5 on"));
        QTRY_COMPARE(rowNames(model), (QStringList{"Ann", "Cleo", "Olaf", "Zed"}));
        QVERIFY(!moves.isEmpty());
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(removals.size(), 0);

        services.announce(QStringLiteral("c3 Cleo 127.0.0.9 off"));
        QTRY_COMPARE(rowNames(model), (QStringList{"Ann", "Olaf", "Zed"}));
        QCOMPARE(removals.size(), 1);
        QCOMPARE(resets.size(), 0);
    }

    // A device this one blocks keeps its tile, marked; the mark follows a policy set by
    // another process on the same preference file.
    void blockedPeersAreMarked() {
        LoopbackServices services;
        QVERIFY(services.start());
        PeerListModel model(services.discovery);
        model.followPolicies(services.core.devicePolicies());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        services.announce(QStringLiteral("b2 Bob 127.0.0.5 on"));
        services.announce(QStringLiteral("c3 Cleo 127.0.0.9 on"));
        QTRY_COMPARE(model.count(), 2);
        const auto blocked = [&](int row) {
            return model.index(row, 0).data(PeerListModel::BlockedRole).toBool();
        };
        QVERIFY(!blocked(0) && !blocked(1));

        JsonPreferenceStore otherProcess(services.dir.filePath(QStringLiteral("preferences.json")));
        DevicePolicies(otherProcess).setPolicy(QStringLiteral("b2"), ReceivePolicy::block);
        QTRY_VERIFY(blocked(0));
        QVERIFY(!blocked(1));
        QCOMPARE(rowNames(model), (QStringList{"Bob", "Cleo"}));

        DevicePolicies(otherProcess).setPolicy(QStringLiteral("b2"), ReceivePolicy::ask);
        QTRY_VERIFY(!blocked(0));
    }

    // A refresh shows at once and lasts the settle time after discovery's new scan has
    // started: meanwhile the status reads "Scanning…" even once the scan has found nobody,
    // the button is disabled and help stays hidden.
    void refreshLastsTheSettleTime() {
        LoopbackServices services;
        QVERIFY(services.start());
        auto tab = tabOver(services);
        QTRY_COMPARE(stateOf(services.discovery),
                     QStringLiteral("DiscoveryState.scanCompletedNoDevices"));
        QVERIFY(tab->helpVisible());
        QCOMPARE(tab->statusText(), QString());

        QElapsedTimer clock;
        clock.start();
        tab->refresh();
        QVERIFY(tab->isRefreshing());
        QCOMPARE(stateOf(services.discovery), QStringLiteral("DiscoveryState.scanning"));

        QTRY_COMPARE(stateOf(services.discovery),
                     QStringLiteral("DiscoveryState.scanCompletedNoDevices"));
        QVERIFY(tab->isRefreshing());
        QCOMPARE(tab->statusText(), QStringLiteral("Scanning…"));
        QVERIFY(!tab->refreshEnabled());
        QVERIFY(tab->refreshTurned());
        QVERIFY(!tab->helpVisible());

        QTRY_VERIFY(!tab->isRefreshing());
        // Qt's coarse timers may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= services.config.timings.refreshSettle.count() * 95 / 100);
        QCOMPARE(tab->statusText(), QString());
        QVERIFY(tab->refreshEnabled());
        QVERIFY(!tab->refreshTurned());
        QVERIFY(tab->helpVisible());
    }

    // A tap while a refresh runs starts no second one: the peer heard after the first
    // refresh stays listed, where a new refresh would clear the table.
    void refreshIgnoredWhileOneRuns() {
        LoopbackServices services;
        QVERIFY(services.start());
        auto tab = tabOver(services);
        tab->refresh();
        services.announce(QStringLiteral("b2 Bob 127.0.0.5 on"));
        QTRY_COMPARE(tab->peers()->count(), 1);

        tab->refresh();

        QCOMPARE(tab->peers()->count(), 1);
        QCOMPARE(services.discovery.peers().size(), 1);
    }

    // What the tab shows in each of discovery's states.
    void tabPerState_data() {
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        const QString openOther =
            QStringLiteral("Open Wendrift on another device on the same Wi-Fi.");

        QTest::addRow("initializing") << "not started"
                                      << "" << false << true << false << "wifi_find"
                                      << "Scanning for devices…" << openOther;
        QTest::addRow("scanning") << "started"
                                  << "Scanning…" << false << true << true << "wifi_find"
                                  << "Scanning for devices…" << openOther;
        // Found, but none of them receiving: nothing to list, and no help either.
        QTest::addRow("devices found, none receiving")
            << "peer on the Send tab"
            << "" << false << true << false << "wifi_find"
            << "Scanning for devices…" << openOther;
        QTest::addRow("scan found nobody") << "scan ended"
                                           << "" << true << true << false << "devices_other"
                                           << "No devices found" << openOther;
        QTest::addRow("no network") << "no network"
                                    << "" << false << true << false << "wifi_off"
                                    << "No Wi-Fi Connection"
                                    << "Connect to a Wi-Fi network to find nearby devices.";
        QTest::addRow("restarting") << "restarting"
                                    << "Restarting…" << false << false << false << "restart_alt"
                                    << "Restarting discovery…"
                                    << "Rebinding network sockets and searching for devices.";
    }

    void tabPerState() {
        QFETCH(QString, reach);
        Config config = LoopbackServices::shortConfig();
        // Long enough to look at the tab while discovery restarts.
        if (reach == u"restarting")
            config.timings.restartPause = 2s;
        LoopbackServices services(config);
        auto tab = tabOver(services);
        QSignalSpy changes(tab.get(), &SendTabController::changed);

        if (reach == u"no network") {
            NetworkState none = NetworkState::empty();
            services.network.set(none);
        }
        if (reach != u"not started")
            follow(services.discovery.start(device(selfId, QStringLiteral("Self"))));
        if (reach == u"peer on the Send tab") {
            services.announce(QStringLiteral("b2 Bob 127.0.0.5 off"));
            QTRY_COMPARE(services.discovery.peers().size(), 1);
        } else if (reach == u"scan ended") {
            QTRY_COMPARE(stateOf(services.discovery),
                         QStringLiteral("DiscoveryState.scanCompletedNoDevices"));
        } else if (reach == u"restarting") {
            follow(services.discovery.restartDiscovery());
        }
        if (reach != u"not started")
            QVERIFY(!changes.isEmpty());

        QTEST(tab->statusText(), "status");
        QTEST(tab->helpVisible(), "help");
        QTEST(tab->refreshEnabled(), "enabled");
        QTEST(tab->refreshTurned(), "turned");
        QTEST(tab->placeholderIcon(), "icon");
        QTEST(tab->placeholderTitle(), "title");
        QTEST(tab->placeholderSubtitle(), "subtitle");

        // A disabled button does nothing even when tapped.
        const bool enabled = tab->refreshEnabled();
        tab->refresh();
        QCOMPARE(tab->isRefreshing(), enabled);

        // Nothing is left waiting when the services go.
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isRefreshing() && !services.discovery.isRestarting(), 20000);
    }

    // Any text gives either a clear message or a device to send to.
    void addressTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port"); // 0: the configured transfer port
        QTest::addColumn<QString>("name");
        const QString noAddress = QStringLiteral("Enter an IPv4 address, like 192.168.1.20");
        const QString badPort = QStringLiteral("The port must be a number from 1 to 65535");

        QTest::addRow("address") << "192.168.1.20"
                                 << ""
                                 << "192.168.1.20" << 0 << "192.168.1.20";
        QTest::addRow("blanks around") << "  \t10.0.0.7 \n"
                                       << ""
                                       << "10.0.0.7" << 0 << "10.0.0.7";
        QTest::addRow("with a port") << "10.0.0.7:8080"
                                     << ""
                                     << "10.0.0.7" << 8080 << "10.0.0.7:8080";
        QTest::addRow("extremes") << "0.0.0.255:65535"
                                  << ""
                                  << "0.0.0.255" << 65535 << "0.0.0.255:65535";
        QTest::addRow("port 1") << "255.255.255.255:1"
                                << ""
                                << "255.255.255.255" << 1 << "255.255.255.255:1";
        QTest::addRow("leading zeros are decimal") << "192.168.001.020"
                                                   << ""
                                                   << "192.168.1.20" << 0 << "192.168.1.20";

        for (const char *text :
             {"", "   ", "1.2.3", "1.2.3.4.5", "0x7f.0.0.1", "256.1.1.1", "1.2.3.-4", "+1.2.3.4",
              "1..2.3", "1.2.3.4.", "a.b.c.d", "example.com", "1.2.3.4 5", "1.2.3. 4",
              "\u0661.\u0662.\u0663.\u0664", "::1", ":8080", "1.2.3.0004", "2130706433"})
            QTest::addRow("address \"%s\"", text)
                << QString::fromUtf8(text) << noAddress << "" << 0 << "";
        for (const char *text :
             {"1.2.3.4:", "1.2.3.4:0", "1.2.3.4:65536", "1.2.3.4:99999999", "1.2.3.4:80a",
              "1.2.3.4:-1", "1.2.3.4:+80", "1.2.3.4: 80", "1.2.3.4:80:90"})
            QTest::addRow("port \"%s\"", text)
                << QString::fromUtf8(text) << badPort << "" << 0 << "";
    }

    // Devices checked for a send to several: in the list's order whatever the order of the
    // taps, counted in the button's text, and dropped when they leave the list.
    void checkingDevicesForSeveral() {
        LoopbackServices services;
        QVERIFY(services.start());
        const auto tab = tabOver(services);
        services.announce(QStringLiteral("c3 Cleo 127.0.0.9 on"));
        services.announce(QStringLiteral("b2 Bob 127.0.0.5 on"));
        services.announce(QStringLiteral("a1 Ann 127.0.0.6 on"));
        QTRY_COMPARE(tab->peers()->count(), 3);
        QSignalSpy checked(tab.get(), &SendTabController::checkedChanged);
        const auto names = [&] {
            QStringList result;
            for (const DeviceInfo &device : tab->checkedDevices().devices())
                result.append(device.name);
            return result;
        };
        QVERIFY(!tab->selecting());
        QCOMPARE(tab->sendToCheckedText(), QString());

        tab->toggleChecked(QStringLiteral("c3"));
        QVERIFY(tab->selecting());
        QCOMPARE(tab->sendToCheckedText(), QStringLiteral("Send to 1 device"));
        tab->toggleChecked(QStringLiteral("a1"));
        tab->toggleChecked(QStringLiteral("b2"));
        QCOMPARE(tab->checkedIds(), (QStringList{"a1", "b2", "c3"}));
        QCOMPARE(names(), (QStringList{"Ann", "Bob", "Cleo"}));
        QCOMPARE(tab->sendToCheckedText(), QStringLiteral("Send to 3 devices"));
        tab->toggleChecked(QStringLiteral("b2"));
        QCOMPARE(names(), (QStringList{"Ann", "Cleo"}));
        QCOMPARE(checked.count(), 4);

        tab->toggleChecked(QStringLiteral("nobody"));
        QCOMPARE(checked.count(), 4);

        services.announce(QStringLiteral("a1 Ann 127.0.0.6 off"));
        QTRY_COMPARE(tab->checkedIds(), QStringList{"c3"});
        QCOMPARE(tab->sendToCheckedText(), QStringLiteral("Send to 1 device"));
        tab->clearChecked();
        QVERIFY(!tab->selecting());
        QCOMPARE(checked.count(), 6);
    }

    void addressTyped() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QString, ip);
        QFETCH(int, port);
        QFETCH(QString, name);
        Config config = LoopbackServices::shortConfig();
        config.ports.transfer = 45800;
        LoopbackServices services(config);
        auto tab = tabOver(services);

        QCOMPARE(tab->addressError(text), error);
        const DeviceRecord target = tab->addressTarget(text);
        QCOMPARE(target.ip(), ip);
        QCOMPARE(target.name(), name);
        if (!error.isEmpty())
            return;
        QCOMPARE(target.port(), port == 0 ? 45800 : port);
        QCOMPARE(target.id(), QString());
        QCOMPARE(deviceIcon(target.platform()), QStringLiteral("devices"));
    }
};

QTEST_GUILESS_MAIN(TestSendTab)
#include "tst_send_tab.moc"
