/*
 * Runs DiscoveryService over real UDP sockets on loopback, with each service's view of the network
 * supplied by a fake. Some cases let two services hear each other's broadcasts; others use
 * Listener, where a plain socket sends hand-made beacons, so that malformed input, floods and
 * bursts can be produced at will. Sending and judging are asynchronous, so a test waits for a
 * visible effect, often a sentinel beacon sent last, before it asserts that something earlier was
 * rejected. One case uses no sockets and checks the list of remembered peers through a preference
 * file.
 */
#include "discovery_fixture.h"

#include "config/preference_keys.h"
#include "discovery/remembered_peers.h"
#include "platform/json_preference_store.h"

#include <QEventLoop>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// The service under test starts with this identifier; one acceptance row sends a beacon that
// carries it, which must not be listed.
const QString selfId = QStringLiteral("5e1f5e1f5e1f5e1f");

// A started service listening on loopback, and a socket that plays its peers, sending
// from 127.0.0.1.
struct Listener {
    // Only wires the parts together. The test calls service.start() itself and waits for it before
    // sending, because a datagram sent to a port that is not yet bound is lost.
    explicit Listener(const NetworkState &state, Config config = fastConfig())
        : config(config), network(state), service(config, network.resolver()) {}

    void send(const QByteArray &datagram) {
        // The socket is not bound by hand, so the first write gives it a free port. Datagrams from
        // this one socket arrive in the order sent, which the sentinel checks rely on.
        peer.writeDatagram(datagram, QHostAddress::LocalHost, config.ports.discovery);
    }

    // Declaration order matters: members are initialised in this order, so network exists before
    // service takes its resolver, and service is destroyed before network.
    Config config;
    FakeNetwork network;
    DiscoveryService service;
    QUdpSocket peer;
};

QByteArray beacon(const QString &id, const QString &name) {
    return QByteArrayLiteral("WENDRIFT:") +
           device(id, name).copyWith({.ip = QStringLiteral("10.0.0.9")}).toBeacon();
}

// Returns a copy, which stays valid when the service changes its table. An empty result converts
// to false, so the call can be the condition of a QTRY_VERIFY, which evaluates it again until it
// holds.
std::optional<DeviceInfo> peerWithId(const DiscoveryService &service, const QString &id) {
    for (const DeviceInfo &peer : service.peers()) {
        if (peer.id == id)
            return peer;
    }
    return std::nullopt;
}

// False both when the device is missing and when it still has its old name. Waits for a rename
// need this, since the identifier alone is already listed and would end the wait at once.
bool hasPeerNamed(const DiscoveryService &service, const QString &id, const QString &name) {
    const std::optional<DeviceInfo> peer = peerWithId(service, id);
    return peer && peer->name == name;
}

} // namespace

// QtTest runs the private slots as test functions, and a slot ending in _data supplies rows to the
// one it is named after. The exact log counts below rely on log() holding only lines of the
// current test.
class TestDiscovery : public LoggedTest {
    Q_OBJECT

private slots:
    // Both services bind the same port from one config and differ in address and identifier, as
    // two machines on one network would.
    void twoServicesHearEachOther() {
        const Config config = fastConfig();
        FakeNetwork networkA(loopbackNetwork(QStringLiteral("127.0.0.2")));
        FakeNetwork networkB(loopbackNetwork(QStringLiteral("127.0.0.3")));
        DiscoveryService a(config, networkA.resolver());
        DiscoveryService b(config, networkB.resolver());

        const auto startedA = follow(a.start(device(QStringLiteral("a1"), QStringLiteral("Ada"))));
        const auto startedB = follow(b.start(device(QStringLiteral("b2"), QStringLiteral("Bob"))));
        // start() is a coroutine, so the wait has to run the event loop until both have finished;
        // errors are looked at only after that.
        QTRY_VERIFY(startedA->done && startedB->done);
        QVERIFY(!startedA->error && !startedB->error);
        QVERIFY(a.hasSocket() && b.hasSocket());
        QCOMPARE(a.selfDevice()->ip, QStringLiteral("127.0.0.2"));
        QCOMPARE(a.subnets(), loopbackNetwork(QStringLiteral("127.0.0.2")).subnets);

        // An exact one-element list checks two things together: the other service is there and the
        // service itself is not.
        QTRY_COMPARE(names(a.peers()), QStringList{QStringLiteral("Bob")});
        QTRY_COMPARE(names(b.peers()), QStringList{QStringLiteral("Ada")});

        // The record is the beacon's: the announced address, not the source 127.0.0.1.
        const DeviceInfo bob = a.peers().constFirst();
        QCOMPARE(bob.id, QStringLiteral("b2"));
        QCOMPARE(bob.ip, QStringLiteral("127.0.0.3"));
        QCOMPARE(bob.port, 45679);
        QCOMPARE(bob.platform, QStringLiteral("linux"));
        QVERIFY(!bob.isReceiving);

        // Both keep hearing their own broadcasts as well; neither ever lists itself.
        QSignalSpy heardByA(&a, &DiscoveryService::changed);
        // Ten more notifications let further beacons come in, so an entry for the service itself
        // that appeared late would show in the comparisons below.
        QTRY_VERIFY(heardByA.count() >= 10);
        QCOMPARE(names(a.peers()), QStringList{QStringLiteral("Bob")});
        QCOMPARE(names(b.peers()), QStringList{QStringLiteral("Ada")});
    }

    void startStates() {
        Config config = fastConfig();
        // Kept short because the test waits for the window to close, and at the end waits for
        // twice its length, 600 ms.
        config.timings.scanWindow = 300ms;
        FakeNetwork networkA(loopbackNetwork(QStringLiteral("127.0.0.2")));
        FakeNetwork networkB(loopbackNetwork(QStringLiteral("127.0.0.3")));
        DiscoveryService a(config, networkA.resolver());
        DiscoveryService b(config, networkB.resolver());
        // Attached before start(), otherwise the initializing state would be missed.
        const StateTrail trailA(a);
        const StateTrail trailB(b);

        // Alone: the scan window closes without a peer.
        const auto startedA = follow(a.start(device(QStringLiteral("a1"), QStringLiteral("Ada"))));
        // The list has to match in full, so a repeated, missing or extra state fails. The
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QTRY_COMPARE(trailA.states(),
                     (QStringList{QStringLiteral("DiscoveryState.initializing"),
                                  QStringLiteral("DiscoveryState.scanning"),
                                  QStringLiteral("DiscoveryState.scanCompletedNoDevices")}));
        QVERIFY(startedA->done && !startedA->error);
        // Counted before the second service starts, since that one binds the same port and its
        // line would read the same.
        QCOMPARE(log().count(QStringLiteral("[Discovery] UDP socket bound on port %1")
                                 .arg(config.ports.discovery)),
                 1);

        // With a peer already there: found during the window, and still found after it.
        const auto startedB = follow(b.start(device(QStringLiteral("b2"), QStringLiteral("Bob"))));
        QTRY_COMPARE(trailB.states(), (QStringList{QStringLiteral("DiscoveryState.initializing"),
                                                   QStringLiteral("DiscoveryState.scanning"),
                                                   QStringLiteral("DiscoveryState.devicesFound")}));
        // The first service had already ended its scan with no devices; a beacon that comes after
        // the window still moves it to devicesFound.
        QTRY_COMPARE(trailA.states().constLast(), QStringLiteral("DiscoveryState.devicesFound"));
        // Waiting past the end of the second service's window shows that closing it adds no fourth
        // state when a peer is known.
        QTest::qWait(int(2 * config.timings.scanWindow.count()));
        QCOMPARE(trailB.states().size(), 3);
        QCOMPARE(stateOf(b), QStringLiteral("DiscoveryState.devicesFound"));
    }

    void stalePeerDropped() {
        Config config = fastConfig();
        // The test has to sit through one expiry, so it is cut to 300 ms.
        config.timings.peerExpiry = 300ms;
        FakeNetwork networkA(loopbackNetwork(QStringLiteral("127.0.0.2")));
        FakeNetwork networkB(loopbackNetwork(QStringLiteral("127.0.0.3")));
        DiscoveryService a(config, networkA.resolver());
        // Held by pointer so that it can be destroyed in the middle of the test, while its network
        // lives on to the end.
        auto b = std::make_unique<DiscoveryService>(config, networkB.resolver());
        // The name holds an escape character and a line break. The peer list keeps it unchanged,
        // while the log shows an underscore for each: "Bob", ESC, "[8m", newline, "forged" becomes
        // "Bob_[8m_forged", so a name cannot start a log line of its own.
        const QString bob = QStringLiteral("Bob\x1b[8m\nforged");
        follow(a.start(device(QStringLiteral("a1"), QStringLiteral("Ada"))));
        follow(b->start(device(QStringLiteral("b2"), bob)));
        QTRY_COMPARE(names(a.peers()), QStringList{bob});
        QTRY_COMPARE(stateOf(a), QStringLiteral("DiscoveryState.devicesFound"));

        // Stops the beacons. With nothing to refresh the record, it goes stale after the 300 ms
        // set above.
        b.reset();
        QTRY_VERIFY(a.peers().isEmpty());
        QVERIFY(log().contains(QStringLiteral("[Discovery] Removing stale peer: Bob_[8m_forged")));
        // Losing the last peer takes the state back from devicesFound to the one for a finished
        // scan without devices.
        QTRY_COMPARE(stateOf(a), QStringLiteral("DiscoveryState.scanCompletedNoDevices"));
    }

    void renamedPeerReplaced() {
        const Config config = fastConfig();
        FakeNetwork networkA(loopbackNetwork(QStringLiteral("127.0.0.2")));
        FakeNetwork networkB(loopbackNetwork(QStringLiteral("127.0.0.3")));
        DiscoveryService a(config, networkA.resolver());
        DiscoveryService b(config, networkB.resolver());
        follow(a.start(device(QStringLiteral("a1"), QStringLiteral("Ada"))));
        follow(b.start(device(QStringLiteral("b2"), QStringLiteral("Bob"))));
        QTRY_COMPARE(names(a.peers()), QStringList{QStringLiteral("Bob")});

        // copyWith changes the name and keeps the identifier, so the next beacon describes the
        // same device.
        b.updateSelf(b.selfDevice()->copyWith({.name = QStringLiteral("Bobby")}));
        // Records are matched by identifier: the new name takes the place of the old one. Matching
        // by name would leave both "Bob" and "Bobby" here until the first expired.
        QTRY_COMPARE(names(a.peers()), QStringList{QStringLiteral("Bobby")});
        QCOMPARE(a.peers().constFirst().id, QStringLiteral("b2"));
    }

    // The datagrams in the accepted rows use the identifier "peer", which the test looks up. In
    // rejected rows the name, receiving and platform values are fillers, as the test returns
    // before it reads them.
    void datagramAcceptance_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("receiving");
        QTest::addColumn<QString>("platform");

        const QByteArray prefix = "WENDRIFT:";
        const QByteArray full =
            R"({"id":"peer","name":"Pia","ip":"10.0.0.7","port":45679,"recv":true,"platform":"android"})";
        // Puts raw bytes into the JSON text, so ill-formed UTF-8 can be sent, which a JSON writer
        // would not produce. The replacement is case-sensitive, so the key "name" is left alone.
        const auto withName = [&](const QByteArray &name) {
            return prefix +
                   QByteArray(R"({"id":"peer","name":"NAME","ip":"10.0.0.7","port":45679})")
                       .replace("NAME", name);
        };
        // PORT stands without quotes, so the argument is a whole JSON token: 45679.5 gives a
        // number, and "45679" with its quotes gives a string.
        const auto withPort = [&](const QByteArray &port) {
            return prefix + QByteArray(R"({"id":"peer","name":"Pia","ip":"10.0.0.7","port":PORT})")
                                .replace("PORT", port);
        };

        QTest::addRow("full beacon") << prefix + full << true << "Pia" << true << "android";
        // Both members are optional: without them the peer counts as not receiving and its
        // platform is empty.
        QTest::addRow("older sender without recv and platform")
            << prefix + R"({"id":"peer","name":"Pia","ip":"10.0.0.7","port":45679})" << true
            << "Pia" << false << "";
        // An explicit null is read as if the member were absent, whereas a value of the wrong
        // type, as in the "recv as a string" row, rejects the whole beacon.
        QTest::addRow("null recv and platform")
            << prefix +
                   R"({"id":"peer","name":"Pia","ip":"10.0.0.7","port":45679,"recv":null,"platform":null})"
            << true << "Pia" << false << "";
        // Unknown members, nested ones included, do not stop a beacon from being accepted, so a
        // sender may add fields without vanishing from the lists of services that don't know them.
        QTest::addRow("extra members ignored")
            << prefix +
                   R"({"v":2,"id":"peer","name":"Pia","ip":"10.0.0.7","port":45679,"more":{"a":[1]}})"
            << true << "Pia" << false << "";
        // The bytes C3 AB are the UTF-8 form of ë, and F0 9F 92 BB that of the laptop emoji, which
        // takes a surrogate pair in a QString.
        QTest::addRow("non-ASCII name") << withName("Zo\xC3\xAB \xF0\x9F\x92\xBB") << true
                                        << QStringLiteral("Zoë 💻") << false << "";
        // 60 * 1024 is 61440 bytes. With prefix and JSON it still fits into a single IPv4 UDP
        // datagram, which carries at most 65507 bytes, so a reader with a smaller buffer would cut
        // it and fail here.
        QTest::addRow("60 KiB name") << withName(QByteArray(60 * 1024, 'n')) << true
                                     << QString(60 * 1024, QLatin1Char('n')) << false << "";

        // The prefix is compared with regard to case.
        QTest::addRow("lower-case prefix") << "wendrift:" + full << false << "" << false << "";
        QTest::addRow("no prefix") << full << false << "" << false << "";
        // The prefix has to start at the first byte; the three bytes of a byte order mark are not
        // skipped.
        QTest::addRow("prefix after a byte order mark")
            << "\xEF\xBB\xBF" + prefix + full << false << "" << false << "";
        QTest::addRow("port as a string") << withPort(R"("45679")") << false << "" << false << "";
        // A port has to be a whole number; 45679.5 is refused rather than rounded.
        QTest::addRow("port with a fraction") << withPort("45679.5") << false << "" << false << "";
        QTest::addRow("recv as a string")
            << prefix + R"({"id":"peer","name":"Pia","ip":"10.0.0.7","port":45679,"recv":"yes"})"
            << false << "" << false << "";
        QTest::addRow("missing ip")
            << prefix + R"({"id":"peer","name":"Pia","port":45679})" << false << "" << false << "";
        // FF cannot occur in UTF-8. The beacon is dropped as a whole, not listed with a
        // replacement character in the name.
        QTest::addRow("malformed UTF-8") << withName("P\xFFia") << false << "" << false << "";
        // C3 opens a two-byte sequence, but the next byte is the closing quote of the name.
        QTest::addRow("truncated UTF-8 sequence")
            << withName("Pi\xC3") << false << "" << false << "";
        // ED A0 80 would decode to U+D800, a lone surrogate, which UTF-8 does not allow.
        QTest::addRow("encoded surrogate")
            << withName("\xED\xA0\x80") << false << "" << false << "";
        QTest::addRow("JSON array") << prefix + "[" + full + "]" << false << "" << false << "";
        // The payload must be one object with nothing behind it; a single extra byte rejects it.
        QTest::addRow("text after the object") << prefix + full + "x" << false << "" << false << "";
        QTest::addRow("empty payload") << prefix << false << "" << false << "";
        // UDP can deliver a datagram of zero length. It must not end the reading, or the sentinel
        // behind it would not be listed.
        QTest::addRow("empty datagram") << QByteArray() << false << "" << false << "";
        // Well-formed, and refused only because it carries the service's own identifier.
        QTest::addRow("own identifier")
            << beacon(selfId, QStringLiteral("Impostor")) << false << "" << false << "";
    }

    // Each datagram is followed by a sentinel beacon; once the sentinel is listed, the
    // datagram before it has been read and judged.
    void datagramAcceptance() {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, accepted);

        Listener listener(loopbackNetwork(QStringLiteral("127.0.0.2")));
        const auto started = follow(listener.service.start(device(selfId, QStringLiteral("Me"))));
        QTRY_VERIFY(started->done);

        // The order of the two sends is the point: were the sentinel sent first, it could be
        // listed while the datagram was still waiting to be read.
        listener.send(datagram);
        listener.send(beacon(QStringLiteral("sentinel"), QStringLiteral("Sentinel")));
        QTRY_VERIFY(peerWithId(listener.service, QStringLiteral("sentinel")));

        // The sentinel accounts for one entry. This count is also what covers the own-identifier
        // row: that beacon's identifier is not "peer", so the lookup below would come back empty
        // even if it had been listed.
        QCOMPARE(listener.service.peers().size(), accepted ? 2 : 1);
        const std::optional<DeviceInfo> peer = peerWithId(listener.service, QStringLiteral("peer"));
        QCOMPARE(peer.has_value(), accepted);
        // A rejected row has no peer, and the lines below would read an empty optional.
        if (!accepted)
            return;
        // QTEST compares with the value of the named data column in the current row.
        QTEST(peer->name, "name");
        QTEST(peer->isReceiving, "receiving");
        QTEST(peer->platform, "platform");
        // The announced address is kept, although the datagram came from 127.0.0.1.
        QCOMPARE(peer->ip, QStringLiteral("10.0.0.7"));
        QCOMPARE(peer->port, 45679);
        QCOMPARE(stateOf(listener.service), QStringLiteral("DiscoveryState.devicesFound"));
    }

    // A peer outside every local /24 network is logged, cleaned of control characters, at
    // most once per interval however fast it sends.
    void unreachablePeerIgnored() {
        Config config = fastConfig();
        config.timings.repeatedLogInterval = 300ms;
        NetworkState network = loopbackNetwork(QStringLiteral("127.0.0.2"));
        network.subnets = {QStringLiteral("127.0.0.255")};
        Listener listener(network, config);
        const auto started = follow(listener.service.start(device(selfId, QStringLiteral("Me"))));
        QTRY_VERIFY(started->done);
        QUdpSocket far;
        // Binding fixes the source address the service will see; port 0 lets the system choose a
        // free one.
        QVERIFY(far.bind(QHostAddress(QStringLiteral("127.0.1.1")), 0));
        const auto sendFar = [&] {
            far.writeDatagram(beacon(QStringLiteral("far"), QStringLiteral("Far\x1b[2J\nAway")),
                              QHostAddress::LocalHost, config.ports.discovery);
        };

        // The sentinel from a reachable address is read after the beacons sent before it.
        const QString logged =
            QStringLiteral("[Discovery] Ignoring unreachable peer Far_[2J_Away (127.0.1.1)");
        // Three beacons inside one interval must give a single log line.
        for (int i = 0; i < 3; ++i)
            sendFar();
        listener.send(beacon(QStringLiteral("sentinel"), QStringLiteral("Sentinel")));
        QTRY_VERIFY(peerWithId(listener.service, QStringLiteral("sentinel")));
        QCOMPARE(log().count(logged), 1);

        // 300 + 50 = 350 ms, just past the interval, so the next beacon may be logged again.
        QTest::qWait(int(config.timings.repeatedLogInterval.count()) + 50);
        sendFar();
        // The sentinel is already listed, so only a new name can show that this second one was
        // read.
        listener.send(beacon(QStringLiteral("sentinel"), QStringLiteral("Sentinel again")));
        QTRY_VERIFY(hasPeerNamed(listener.service, QStringLiteral("sentinel"),
                                 QStringLiteral("Sentinel again")));
        // Four beacons were sent from outside and two lines logged, one for each interval.
        QCOMPARE(log().count(logged), 2);
        // Ignoring means more than logging: the far device did not enter the table.
        QCOMPARE(names(listener.service.peers()), QStringList{QStringLiteral("Sentinel again")});
    }

    // Beyond the cap, new devices wait for room; the ones in the table keep being updated,
    // and when they expire together one line counts them.
    void peerTableCapped() {
        Config config = fastConfig();
        // Smaller than the 40 devices sent below, so 24 of them find the table full.
        config.limits.maxPeers = 16;
        Listener listener(loopbackNetwork(QStringLiteral("127.0.0.2")), config);
        const auto started = follow(listener.service.start(device(selfId, QStringLiteral("Me"))));
        QTRY_VERIFY(started->done);

        // Pads to two digits, p03 or p17, so that sorting as text is also sorting by number;
        // without it p10 would come before p2 and the sorted list would not match firstHeard.
        const auto id = [](int n) { return QStringLiteral("p%1").arg(n, 2, 10, QLatin1Char('0')); };
        QStringList firstHeard;
        // p00 to p15 fill the table in order of arrival; p16 to p39 are turned away.
        for (int n = 0; n < 40; ++n) {
            listener.send(beacon(id(n), QStringLiteral("Peer %1").arg(n)));
            if (n < 16)
                firstHeard.append(id(n));
        }
        // Renamed after the flood: once the new name shows, every beacon before it was read.
        listener.send(beacon(id(3), QStringLiteral("Renamed")));
        QTRY_VERIFY(hasPeerNamed(listener.service, id(3), QStringLiteral("Renamed")));

        QStringList ids;
        for (const DeviceInfo &peer : listener.service.peers())
            ids.append(peer.id);
        ids.sort();
        // The first 16 are all still there: a newcomer does not push out an older entry.
        QCOMPARE(ids, firstHeard);
        QCOMPARE(log().count(QStringLiteral(
                     "[Discovery] Peer table full (16); ignoring new devices until some expire")),
                 1);

        // Nobody repeats these beacons, so the whole table runs out.
        QTRY_VERIFY(listener.service.peers().isEmpty());
        // Far fewer lines than peers, though a cleanup tick may fall between beacons read a
        // moment apart and split them in two.
        QVERIFY(log().countStartingWith(QStringLiteral("[Discovery] Removing ")) < 8);
        // Anchored at both ends, so the line for a single peer, which carries a name, cannot
        // match. At least one removal must have been summed up as a count.
        QVERIFY(log().lines().indexOf(QRegularExpression(
                    QStringLiteral("^\\[Discovery\\] Removing \\d+ stale peers$"))) >= 0);

        // p39 was turned away in the flood. Its being listed now shows that expiry made room and
        // that an earlier refusal is not held against a device.
        listener.send(beacon(id(39), QStringLiteral("Late")));
        QTRY_COMPARE(names(listener.service.peers()), QStringList{QStringLiteral("Late")});
    }

    // A burst queued at once is read in bounded batches under the application's own kind of
    // event loop: listeners hear of it a few times, not once per beacon, and timers run
    // between the batches.
    void burstReadInBatches() {
        Config config = fastConfig();
        // With the next periodic beacon and the end of the scan both an hour away, neither can add
        // notifications to those of the burst.
        config.timings.beaconInterval = 1h;
        config.timings.scanWindow = 1h;
        Listener listener(loopbackNetwork(QStringLiteral("127.0.0.2")), config);
        const auto started = follow(listener.service.start(device(selfId, QStringLiteral("Me"))));
        QTRY_VERIFY(started->done);

        constexpr int burst = 160; // well within the default socket receive buffer
        int ticks = 0;
        QTimer ticker;
        // An interval of zero fires about once per pass of the event loop, so ticks tells how
        // often other work had its turn.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        QList<int> ticksAtNotification;
        QEventLoop loop;
        // With loop as the context object the connection ends when loop is destroyed. That happens
        // before the counters captured by reference go, as they were declared earlier.
        connect(&listener.service, &DiscoveryService::changed, &loop, [&] {
            ticksAtNotification.append(ticks);
            if (listener.service.peers().size() == burst)
                loop.quit();
        });
        // Ends the loop if some beacons don't arrive, so the test fails on the size below instead
        // of hanging.
        QTimer::singleShot(5s, &loop, &QEventLoop::quit);

        // No event loop runs during these sends, so the beacons pile up in the socket's buffer and
        // are first read under loop.exec().
        for (int n = 0; n < burst; ++n)
            listener.send(beacon(QStringLiteral("b%1").arg(n), QStringLiteral("Peer %1").arg(n)));
        ticker.start();
        loop.exec();

        QCOMPARE(listener.service.peers().size(), burst);
        // Between 2 and 16 notifications, 160 / 10 being 16. One would mean that the burst was
        // read in a single go; more than 16, that batches held fewer than ten beacons on average.
        QVERIFY2(ticksAtNotification.size() > 1 && ticksAtNotification.size() <= burst / 10,
                 qPrintable(QString::number(ticksAtNotification.size())));
        // A strict rise means the timer fired at least once between any two notifications, so
        // reading did not hold up the loop from batch to batch.
        for (qsizetype i = 1; i < ticksAtNotification.size(); ++i)
            QVERIFY(ticksAtNotification[i] > ticksAtNotification[i - 1]);
    }

    void peersSortedByCodeUnits() {
        Listener listener(loopbackNetwork(QStringLiteral("127.0.0.2")));
        follow(listener.service.start(device(selfId, QStringLiteral("Me"))));

        // U+FF5A sorts after the surrogate pair of U+1F600 by code unit, before it by code point.
        const QStringList sent = {QStringLiteral("ｚ"), QStringLiteral("émile"),
                                  QStringLiteral("😀"), QStringLiteral("alpha"),
                                  QStringLiteral("Zed")};
        for (const QString &name : sent)
            listener.send(beacon(name, name));
        QTRY_COMPARE(listener.service.peers().size(), sent.size());
        // Upper-case Z comes before lower-case a, and é after both. Sorting by language rules
        // would give alpha, émile, Zed instead.
        QCOMPARE(names(listener.service.peers()),
                 (QStringList{QStringLiteral("Zed"), QStringLiteral("alpha"),
                              QStringLiteral("émile"), QStringLiteral("😀"), QStringLiteral("ｚ")}));
    }

    // A socket sharing the port hears whole beacons as they go out to 127.255.255.255.
    // Kept in the preference file: newest first, at most 32, one entry per address, and
    // nothing that is not a unicast IPv4 address with a port.
    void rememberedPeersKept() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preferences.json"));
        // Writes each peer as address:port, the form in which the hand-edited entries further down
        // are written too.
        const auto addresses = [](const QList<RememberedPeers::Peer> &peers) {
            QStringList texts;
            for (const RememberedPeers::Peer &peer : peers)
                texts.append(peer.address + ':' + QString::number(peer.port));
            return texts;
        };
        {
            // The inner scope destroys the store and the list before the file is opened again, so
            // what is read afterwards can come only from disk.
            JsonPreferenceStore store(file);
            RememberedPeers kept(store);
            // Forty addresses for 32 places: .40 down to .9 stay, and .1 to .8 drop off the end.
            for (int host = 1; host <= 40; ++host)
                kept.remember(QStringLiteral("192.168.1.%1").arg(host), 45679);
            kept.remember(QStringLiteral("192.168.1.20"), 45679); // already there: stays put
            kept.remember(QStringLiteral("192.168.1.30"), 50000); // a new port: first
            // Loopback, broadcast, unspecified and multicast addresses, an IPv6 address, a host
            // name and an empty text, each with a valid port, so only the address can be the
            // reason for refusal.
            for (const char *bad : {"127.0.0.1", "255.255.255.255", "0.0.0.0", "224.0.0.251", "::1",
                                    "printer.local", ""})
                kept.remember(QString::fromLatin1(bad), 45679);
            // Here the address is fine and the port is not: valid ports run from 1 to 65535.
            kept.remember(QStringLiteral("10.0.0.2"), 0);
            kept.remember(QStringLiteral("10.0.0.2"), 70000);
        }
        JsonPreferenceStore reopened(file);
        const QStringList got = addresses(RememberedPeers(reopened).peers());
        QCOMPARE(got.size(), RememberedPeers::limit);
        // The changed port put .30 in front. .20, remembered again unchanged, did not move, so .40
        // comes second.
        QCOMPARE(got.first(), QStringLiteral("192.168.1.30:50000"));
        QCOMPARE(got.at(1), QStringLiteral("192.168.1.40:45679"));
        QCOMPARE(got.last(), QStringLiteral("192.168.1.9:45679")); // .30 moved, not added
        QCOMPARE(got.count(QStringLiteral("192.168.1.30:45679")), 0);

        // A hand-edited file: what does not read as a peer is passed over.
        reopened.setTextList(PreferenceKeys::rememberedPeers,
                             {QStringLiteral("junk"), QStringLiteral("10.0.0.1:99999"),
                              QStringLiteral("10.0.0.3:45679"), QStringLiteral(":45679")});
        QCOMPARE(addresses(RememberedPeers(reopened).peers()),
                 QStringList{QStringLiteral("10.0.0.3:45679")});
    }

    void beaconBytesAndReceivingMode() {
        Config config = fastConfig();
        config.timings.beaconInterval = 1h; // bursts only
        NetworkState network = loopbackNetwork(QStringLiteral("127.0.0.2"));
        // A single broadcast address, the one the filter below looks for.
        network.subnets = {QStringLiteral("127.255.255.255")};
        FakeNetwork fakeNetwork(network);
        DiscoveryService service(config, fakeNetwork.resolver());

        QUdpSocket listener;
        // The service binds this port too, so both sockets have to allow sharing.
        QVERIFY(listener.bind(QHostAddress::AnyIPv4, config.ports.discovery,
                              QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        QList<QByteArray> heard;
        connect(&listener, &QUdpSocket::readyRead, this, [&] {
            // Takes everything that is waiting, since readyRead is not emitted once per datagram.
            while (listener.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = listener.receiveDatagram();
                // Keeps only what was sent to the broadcast address, in case something else
                // reaches the shared port.
                if (datagram.destinationAddress() ==
                    QHostAddress(QStringLiteral("127.255.255.255")))
                    heard.append(datagram.data());
            }
        });

        // The exact bytes on the wire: member order, no spaces, and non-ASCII characters as plain
        // UTF-8 rather than escapes. Other programs parse this, so a change here changes the
        // protocol.
        const QByteArray idle =
            R"(WENDRIFT:{"id":"a1b2c3d4e5f60718","name":"Zoë’s Mac 💻","ip":"127.0.0.2","port":45679,"recv":false,"platform":"linux"})";
        const QByteArray receiving =
            R"(WENDRIFT:{"id":"a1b2c3d4e5f60718","name":"Zoë’s Mac 💻","ip":"127.0.0.2","port":45679,"recv":true,"platform":"linux"})";

        follow(service.start(
            device(QStringLiteral("a1b2c3d4e5f60718"), QStringLiteral("Zoë’s Mac 💻"))));
        // Starting sends a burst of five, and the next periodic beacon is an hour away.
        QTRY_COMPARE(heard.size(), 5);
        QCOMPARE(heard, QList<QByteArray>(5, idle));

        service.setReceivingMode(false); // already so: nothing is sent
        service.setReceivingMode(true);
        QTRY_COMPARE(heard.size(), 10);
        // All five must be the receiving form. Had the redundant call sent a burst of its own,
        // idle beacons would turn up among them.
        QCOMPARE(heard.mid(5), QList<QByteArray>(5, receiving));
        // A quiet spell, to catch an eleventh beacon that comes late.
        QTest::qWait(200);
        QCOMPARE(heard.size(), 10);
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
