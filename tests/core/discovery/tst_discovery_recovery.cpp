/*
 * Checks how a running DiscoveryService notices a changed network and recovers, over real sockets
 * on loopback addresses. A test swaps the state a fake network reports; the service's monitor, a
 * return to the foreground or an explicit refresh then finds that it differs from the state in
 * use, and a restart closes the socket, empties the peer table and binds again. Log lines give the
 * order and number of these steps, since a recovery that is deferred or skipped leaves little else
 * to see. Further cases cover a missing network, a port held by another socket, overlapping
 * restarts and destruction in the middle of a wait.
 */
#include "discovery_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// Its absence shows that an automatic recovery was held back, and its count how many went ahead.
const QString initiating = QStringLiteral("[Discovery] Initiating automatic discovery recovery...");

QString detected(const QString &previousIp, bool previousUsable, const QString &ip, bool usable) {
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    return QStringLiteral("[Discovery] Meaningful network change detected: prev=%1 (usable=%2) -> "
                          "new=%3 (usable=%4)")
        .arg(previousIp, flag(previousUsable), ip, flag(usable));
}

// The subnets are written out, so this matches only a restart on a network with exactly these two
// broadcast addresses, in this order.
QString restartedOn(const QString &ip) {
    return QStringLiteral("[Discovery] Successfully restarted discovery on %1 (subnets: "
                          "[127.255.255.255, 127.0.0.255])")
        .arg(ip);
}

// One service on a loopback address, with the network it sees.
struct Node {
    // Does not start the service; the test does, passing self, so that it can first set a transfer
    // query or change the network.
    Node(const Config &config, const QString &ip, const QString &id, const QString &name)
        : network(loopbackNetwork(ip)), service(config, network.resolver()),
          self(device(id, name)) {}
    // Runs an event loop until the shutdown coroutine has finished. The members are still alive at
    // that point, as a destructor's body runs before they are destroyed, so pending coroutines can
    // end while the service they use exists.
    ~Node() { QCoro::waitFor(service.shutdown()); }

    // Declared before service, which takes its resolver, and therefore destroyed after it.
    FakeNetwork network;
    DiscoveryService service;
    DeviceInfo self;
};

} // namespace

// Most waits here use the QTRY macros, which run the event loop while they poll; without that the
// monitor, debounce and retry timers would not fire.
class TestDiscoveryRecovery : public LoggedTest {
    Q_OBJECT

private slots:
    void networkChangeRestartsOnNewAddresses() {
        const Config config = fastConfig();
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        Node b(config, QStringLiteral("127.0.0.3"), QStringLiteral("b2"), QStringLiteral("Bob"));
        follow(a.service.start(a.self));
        follow(b.service.start(b.self));
        // Both sides must know each other first; otherwise an empty table after the restart would
        // prove nothing.
        QTRY_COMPARE(names(a.service.peers()), QStringList{QStringLiteral("Bob")});
        QTRY_COMPARE(names(b.service.peers()), QStringList{QStringLiteral("Ada")});

        // Attached after the start, so the trail holds only what the change brings about.
        const StateTrail trail(a.service);
        // Changes only what the resolver will report. The service is not told and has to find out
        // at its next check.
        a.network.set(loopbackNetwork(QStringLiteral("127.0.0.4")));
        QTRY_VERIFY(log().contains(restartedOn(QStringLiteral("127.0.0.4"))));

        const int detection = log().indexOf(
            detected(QStringLiteral("127.0.0.2"), true, QStringLiteral("127.0.0.4"), true));
        // A missing line has index -1, which would pass the "less than" comparison below, so
        // presence is checked first.
        QVERIFY(detection >= 0);
        QVERIFY(detection < log().indexOf(initiating));
        QVERIFY(log().indexOf(initiating) <
                log().indexOf(restartedOn(QStringLiteral("127.0.0.4"))));
        QCOMPARE(a.service.selfDevice()->ip, QStringLiteral("127.0.0.4"));
        // The state in use moved along with the announced address, so the next check has nothing
        // left to report.
        QCOMPARE(a.service.networkState()->ip, QStringLiteral("127.0.0.4"));
        QVERIFY(a.service.hasSocket());
        QVERIFY(!a.service.isRestarting());

        // The table was emptied by the restart, then Bob came back with his next beacon.
        const qsizetype restarting =
            trail.entries().indexOf(QStringLiteral("DiscoveryState.restarting/1"));
        QVERIFY(restarting >= 0);
        // An entry is the state and the number of peers: restarting/1 still has Bob, scanning/0
        // has lost him. value() gives an empty text past the end, so a missing entry fails the
        // comparison rather than an assertion inside Qt.
        QCOMPARE(trail.entries().value(restarting + 1),
                 QStringLiteral("DiscoveryState.scanning/0"));
        QTRY_COMPARE(names(a.service.peers()), QStringList{QStringLiteral("Bob")});
        QTRY_COMPARE(stateOf(a.service), QStringLiteral("DiscoveryState.devicesFound"));
        // Bob hears Ada's new address.
        QTRY_COMPARE(b.service.peers().value(0).ip, QStringLiteral("127.0.0.4"));
    }

    // The monitor only arms the debounce; a return to the foreground recovers at once.
    void resumeRecoversWithoutDebounce() {
        Config config = fastConfig();
        // An hour puts the monitor's own recovery out of reach, so a restart in this test can come
        // only from the resume.
        config.timings.recoveryDebounce = 1h;
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        follow(a.service.start(a.self));

        a.network.set(loopbackNetwork(QStringLiteral("127.0.0.4")));
        const QString change =
            detected(QStringLiteral("127.0.0.2"), true, QStringLiteral("127.0.0.4"), true);
        // The change is reported at one check after another, because the service goes on comparing
        // with the old state until it has recovered.
        QTRY_VERIFY(log().count(change) >= 3);
        QVERIFY(!log().contains(initiating));
        QCOMPARE(a.service.networkState()->ip, QStringLiteral("127.0.0.2"));

        const QString resumed =
            QStringLiteral("[Discovery] App resumed from background — checking network state");
        // Leaving the foreground must not start a check; only becoming active does.
        a.service.didChangeAppLifecycleState(Qt::ApplicationInactive);
        a.service.didChangeAppLifecycleState(Qt::ApplicationHidden);
        QVERIFY(!log().contains(resumed));

        a.service.didChangeAppLifecycleState(Qt::ApplicationActive);
        // Written before the call returns, so no wait is needed; the restart itself takes place
        // later, in the event loop.
        QCOMPARE(log().count(resumed), 1);
        QTRY_VERIFY(log().contains(restartedOn(QStringLiteral("127.0.0.4"))));
        QCOMPARE(a.service.selfDevice()->ip, QStringLiteral("127.0.0.4"));
    }

    // A second change soon after a recovery is skipped at first, then taken when the
    // spacing has passed: the monitor detects it more than once before acting.
    void changeWithinSpacingRetriedLater() {
        Config config = fastConfig();
        // Long enough for the monitor to come upon the second change several times before it may
        // act.
        config.timings.recoverySpacing = 1500ms;
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        follow(a.service.start(a.self));

        // The second change comes the moment the first recovery is done.
        connect(&a.service, &DiscoveryService::changed, this, [&] {
            if (!a.service.isRestarting() &&
                a.service.networkState()->ip == QStringLiteral("127.0.0.4"))
                a.network.set(loopbackNetwork(QStringLiteral("127.0.0.5")));
        });
        a.network.set(loopbackNetwork(QStringLiteral("127.0.0.4")));
        QTRY_VERIFY(log().contains(restartedOn(QStringLiteral("127.0.0.4"))));
        // The spacing comes on top of detection and restart, so this wait gets ten seconds instead
        // of the default five.
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(restartedOn(QStringLiteral("127.0.0.5"))), 10000);

        const QString secondChange =
            detected(QStringLiteral("127.0.0.4"), true, QStringLiteral("127.0.0.5"), true);
        // At least two detections for one recovery: the first was passed over and the change was
        // not forgotten.
        QVERIFY2(log().count(secondChange) >= 2, "the second change was recovered at once");
        // One recovery for each of the two changes; the skipped tries did not log a start.
        QCOMPARE(log().count(initiating), 2);
        QCOMPARE(a.service.selfDevice()->ip, QStringLiteral("127.0.0.5"));
    }

    void transferDefersRecovery() {
        Config config = fastConfig();
        // The first recovery is always allowed; a deferral must not count as one.
        config.timings.recoverySpacing = 1h;
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        bool transferring = true;
        // The query captures the flag by reference, so changing the variable later changes the
        // answer the service gets.
        a.service.setTransferActiveQuery([&] { return transferring; });
        follow(a.service.start(a.self));

        const QString deferring = QStringLiteral(
            "[Discovery] Transfer in progress — deferring automatic discovery recovery.");
        a.network.set(loopbackNetwork(QStringLiteral("127.0.0.4")));
        // Two deferrals show that the question is asked anew each time, and that the first refusal
        // did not drop the change.
        QTRY_VERIFY(log().count(deferring) >= 2);
        QVERIFY(!log().contains(initiating));
        // While deferred, the service stays on the old address, so the running transfer is not
        // disturbed.
        QCOMPARE(a.service.networkState()->ip, QStringLiteral("127.0.0.2"));
        QVERIFY(!a.service.isRestarting());

        // Nothing notifies the service of the end of the transfer; the next attempt simply gets a
        // different answer.
        transferring = false;
        QTRY_VERIFY(log().contains(restartedOn(QStringLiteral("127.0.0.4"))));
        QCOMPARE(log().count(initiating), 1);
    }

    void duplicateRestartRefused() {
        Node a(fastConfig(), QStringLiteral("127.0.0.2"), QStringLiteral("a1"),
               QStringLiteral("Ada"));
        follow(a.service.start(a.self));

        const auto first = follow(a.service.restartDiscovery());
        // Already true with no event loop run in between: the coroutine sets it before it first
        // waits, which is what lets a second call see it.
        QVERIFY(a.service.isRestarting());
        // Created after the first call, so that call's own notification is not counted.
        QSignalSpy notified(&a.service, &DiscoveryService::changed);
        const auto second = follow(a.service.restartDiscovery());
        // The refused call finishes at once with false; it does not wait for the restart under way
        // or share its result.
        QVERIFY(second->done);
        QVERIFY(!second->value);
        QCOMPARE(notified.count(), 0);
        QVERIFY(log().contains(
            QStringLiteral("[Discovery] Restart already in progress, ignoring duplicate call.")));
        QCOMPARE(stateOf(a.service), QStringLiteral("DiscoveryState.restarting"));

        // The first restart carries on to success, untouched by the second call.
        QTRY_VERIFY(first->done);
        QVERIFY(first->value);
        QVERIFY(!a.service.isRestarting());
        QVERIFY(a.service.hasSocket());
    }

    void forceRefreshWithoutChangeRescans() {
        const Config config = fastConfig();
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        Node b(config, QStringLiteral("127.0.0.3"), QStringLiteral("b2"), QStringLiteral("Bob"));
        follow(a.service.start(a.self));
        follow(b.service.start(b.self));
        QTRY_COMPARE(names(a.service.peers()), QStringList{QStringLiteral("Bob")});

        const QString bound =
            QStringLiteral("[Discovery] UDP socket bound on port %1").arg(config.ports.discovery);
        // Both services log the same bind line, so the test compares with the count before the
        // refresh rather than with a fixed number.
        const int bindsBefore = log().count(bound);
        const StateTrail trail(a.service);
        const auto refreshed = follow(a.service.forceRefresh());
        QTRY_VERIFY(refreshed->done);

        // The first thing seen is a scan with an empty table, with no restarting state before it.
        QCOMPARE(trail.entries().value(0), QStringLiteral("DiscoveryState.scanning/0"));
        QTRY_COMPARE(names(a.service.peers()), QStringList{QStringLiteral("Bob")});
        QTRY_COMPARE(stateOf(a.service), QStringLiteral("DiscoveryState.devicesFound"));
        // An unchanged count means that the socket was kept: with the network as it was, a refresh
        // clears the table and listens anew.
        QCOMPARE(log().count(bound), bindsBefore);
        QVERIFY(!trail.states().contains(QStringLiteral("DiscoveryState.restarting")));
        QVERIFY(!log().contains(QStringLiteral(
            "[Discovery] forceRefresh detected outdated network state; executing recovery.")));
    }

    // A user's refresh acts on a change even while a transfer runs; the monitor is kept out.
    void forceRefreshAfterChangeRestarts() {
        Config config = fastConfig();
        // Keeps the monitor from finding the change first, so the restart is the work of
        // forceRefresh().
        config.timings.networkMonitorInterval = 1h;
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        // Always answers that a transfer is running, which would hold back an automatic recovery.
        a.service.setTransferActiveQuery([] { return true; });
        follow(a.service.start(a.self));

        a.network.set(loopbackNetwork(QStringLiteral("127.0.0.4")));
        const auto refreshed = follow(a.service.forceRefresh());
        QTRY_VERIFY(refreshed->done);
        // Once the refresh is done its restart is done too, so from here on plain checks suffice.
        QVERIFY(log().contains(QStringLiteral(
            "[Discovery] forceRefresh detected outdated network state; executing recovery.")));
        QVERIFY(log().contains(restartedOn(QStringLiteral("127.0.0.4"))));
        QCOMPARE(a.service.selfDevice()->ip, QStringLiteral("127.0.0.4"));
    }

    void restartWithoutNetwork() {
        Config config = fastConfig();
        // The monitor stays out of the way, so the states seen come from the explicit restart.
        config.timings.networkMonitorInterval = 1h;
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        Node b(config, QStringLiteral("127.0.0.3"), QStringLiteral("b2"), QStringLiteral("Bob"));
        follow(a.service.start(a.self));
        follow(b.service.start(b.self));
        QTRY_COMPARE(names(a.service.peers()), QStringList{QStringLiteral("Bob")});

        a.network.set(NetworkState::empty());
        const auto restarted = follow(a.service.restartDiscovery());
        QTRY_VERIFY(restarted->done);
        // A missing network gives false with the state networkUnavailable; a port that cannot be
        // bound gives false with the state error, as bindFailureAndRecovery shows.
        QVERIFY(!restarted->value);
        QCOMPARE(stateOf(a.service), QStringLiteral("DiscoveryState.networkUnavailable"));
        // Bob is still sending, but the table was emptied and no socket is left to hear him.
        QVERIFY(a.service.peers().isEmpty());
        QVERIFY(!a.service.hasSocket());
        QVERIFY(!a.service.isRestarting());
        QVERIFY(
            log().contains(QStringLiteral("[Discovery] No usable Wi-Fi/LAN network available.")));
    }

    // Without a usable network nothing is bound or sent; the monitor brings discovery up
    // once the network appears. A socket sharing the port hears what is sent.
    void startWithoutNetworkWaitsForOne() {
        const Config config = fastConfig();
        QUdpSocket listener;
        QVERIFY(listener.bind(QHostAddress::AnyIPv4, config.ports.discovery,
                              QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        int heard = 0;
        connect(&listener, &QUdpSocket::readyRead, this, [&] {
            while (listener.hasPendingDatagrams()) {
                // The content doesn't matter, but each datagram must be taken out, or
                // hasPendingDatagrams() would stay true and the loop would not end.
                listener.receiveDatagram();
                ++heard;
            }
        });

        // Broadcast addresses that would reach the listener if they were used.
        NetworkState unusable;
        unusable.subnets = {QStringLiteral("127.255.255.255")};
        FakeNetwork network(unusable);
        DiscoveryService service(config, network.resolver());
        const StateTrail trail(service);
        const auto started =
            follow(service.start(device(QStringLiteral("a1"), QStringLiteral("Ada"))));
        // Starting without a network still completes; it leaves the service waiting rather than
        // stuck in start().
        QTRY_VERIFY(started->done);
        QCOMPARE(trail.states(),
                 (QStringList{QStringLiteral("DiscoveryState.initializing"),
                              QStringLiteral("DiscoveryState.networkUnavailable")}));
        QVERIFY(!service.hasSocket());
        QVERIFY(log().contains(
            QStringLiteral("[Discovery] Started without active network interface.")));
        // Time for beacons to go out if the service did send any; the count must still be zero.
        QTest::qWait(300);
        QCOMPARE(heard, 0);

        network.set(loopbackNetwork(QStringLiteral("127.0.0.2")));
        QTRY_VERIFY(log().contains(
            detected(QStringLiteral("127.0.0.1"), false, QStringLiteral("127.0.0.2"), true)));
        QTRY_VERIFY(service.hasSocket());
        // Something was sent at last, and the same listener that heard nothing before now hears
        // it.
        QTRY_VERIFY(heard > 0);
        QVERIFY(trail.states().contains(QStringLiteral("DiscoveryState.scanning")));
    }

    // A socket bound without address reuse keeps every attempt and the fallback out.
    void bindFailureAndRecovery() {
        const Config config = fastConfig();
        // Held by pointer so that the port can be given up halfway through the test.
        auto holder = std::make_unique<QUdpSocket>();
        QVERIFY(holder->bind(QHostAddress::AnyIPv4, config.ports.discovery,
                             QUdpSocket::DontShareAddress));

        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        const auto started = follow(a.service.start(a.self));
        QTRY_VERIFY(started->done);
        QVERIFY(started->error);
        // The system's wording differs between platforms, so the test takes the text start()
        // reported and expects the same one in the log.
        const QString error = *started->error;
        QVERIFY(!error.isEmpty());
        // The number is filled in before the error text is appended, so a percent sign in that
        // text is not taken for a placeholder.
        for (int attempt = 1; attempt <= 3; ++attempt)
            QVERIFY(log().contains(
                QStringLiteral("[Discovery] Bind attempt %1 failed: ").arg(attempt) + error));
        // One final line after the three attempts, not one for each of them.
        QCOMPARE(
            log().count(QStringLiteral("[Discovery] FATAL: could not bind UDP socket: ") + error),
            1);
        QVERIFY(!a.service.hasSocket());

        // A failed restart reports false and the error state, where start() reported the error
        // text.
        const auto failed = follow(a.service.restartDiscovery());
        QTRY_VERIFY(failed->done);
        QVERIFY(!failed->value);
        QCOMPARE(stateOf(a.service), QStringLiteral("DiscoveryState.error"));
        QVERIFY(!a.service.isRestarting());
        QVERIFY(
            log().contains(QStringLiteral("[Discovery] Failed to restart discovery: ") + error));

        // Frees the port; the same service can then recover by another restart without being built
        // anew.
        holder.reset();
        const auto recovered = follow(a.service.restartDiscovery());
        QTRY_VERIFY(recovered->done);
        QVERIFY(recovered->value);
        QVERIFY(a.service.hasSocket());
        // Bound and listening, with no peer heard and the scan window still open.
        QCOMPARE(stateOf(a.service), QStringLiteral("DiscoveryState.scanning"));
    }

    // The service may go away while a restart or a bind retry waits; the waiting coroutine
    // then ends, failing, within the shutdown before it goes (a sanitizer build sees any use
    // after free).
    void destroyedWhileWaiting() {
        const Config config = fastConfig();
        auto a = std::make_unique<Node>(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"),
                                        QStringLiteral("Ada"));
        follow(a->service.start(a->self));
        const auto restarted = follow(a->service.restartDiscovery());
        // Confirms that the restart is really waiting; were it already finished, destroying the
        // service would test nothing.
        QVERIFY(!restarted->done);
        // Runs the Node destructor, which waits for shutdown, so the coroutine must have ended by
        // the time this returns.
        a.reset();
        QVERIFY(restarted->done);
        QVERIFY(!restarted->value);

        QUdpSocket holder;
        // The first service is gone, so the port is free to be taken exclusively; the second
        // service's bind then fails and it goes into its retry wait.
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, config.ports.discovery,
                            QUdpSocket::DontShareAddress));
        auto b = std::make_unique<Node>(config, QStringLiteral("127.0.0.3"), QStringLiteral("b2"),
                                        QStringLiteral("Bob"));
        const auto started = follow(b->service.start(b->self));
        // Still undecided after the first failure, as there are further attempts to come.
        QVERIFY(!started->done);
        b.reset();
        QVERIFY(started->done);
        // The interrupted start ends with an error; the interrupted restart above ended with
        // false.
        QVERIFY(started->error);
    }

    // The state is restarting only while the old socket is about to close. A listener that
    // runs a nested event loop at that notification (a dialog, say) lets a waiting beacon in.
    void beaconWhileRestartingKeepsState() {
        const Config config = fastConfig();
        Node a(config, QStringLiteral("127.0.0.2"), QStringLiteral("a1"), QStringLiteral("Ada"));
        follow(a.service.start(a.self));

        // Empty until the handler has run, which tells "was not called" apart from "was called and
        // saw no peers".
        std::optional<QStringList> peersDuring;
        QString stateDuring;
        connect(&a.service, &DiscoveryService::changed, this, [&] {
            // Acts only on the restarting state, and not again once a result has been recorded.
            if (a.service.state() != DiscoveryState::restarting || peersDuring)
                return;
            const QDeadlineTimer deadline(5000);
            // Stands in for the dialog's event loop. The old socket is still open, so the waiting
            // beacon can be read here; the deadline makes a missing beacon fail the test instead
            // of hanging it.
            while (a.service.peers().isEmpty() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            peersDuring = names(a.service.peers());
            stateDuring = stateOf(a.service);
        });

        QUdpSocket peer;
        // Sent before the restart and with no event loop run in between, so the beacon lies unread
        // in the old socket's buffer. This relies on start() having bound the socket by the time
        // follow() returns.
        peer.writeDatagram(QByteArrayLiteral("WENDRIFT:") +
                               device(QStringLiteral("p3"), QStringLiteral("Pia")).toBeacon(),
                           QHostAddress::LocalHost, config.ports.discovery);
        const auto restarted = follow(a.service.restartDiscovery());
        QTRY_VERIFY(restarted->done);
        QVERIFY(restarted->value);
        QVERIFY(peersDuring);
        // The beacon was accepted into the table while the state was restarting.
        QCOMPARE(*peersDuring, QStringList{QStringLiteral("Pia")});
        // On its own a new peer would lead to devicesFound; here the restart keeps hold of the
        // state until it is through.
        QCOMPARE(stateDuring, QStringLiteral("DiscoveryState.restarting"));
    }
};

// A second test program with its own main(), again without a GUI but with the event loop that
// sockets and coroutines need.
QTEST_GUILESS_MAIN(TestDiscoveryRecovery)
#include "tst_discovery_recovery.moc"
