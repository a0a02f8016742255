// How the receiver limits who may wait and who may ask: waiting places shared fairly among
// addresses and their networks, and senders the user declined kept from asking again at once.

#include "receiver_test.h"
#include "support/log_recorder.h"
#include "transfer/decline_cooldown.h"
#include "transfer/waiting_places.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace wendrift;
using namespace wendrift::test;

namespace {

// These two texts are what the sending device records on its own item. sendOnce returns them,
// which lets the tests tell a refusal made before anyone was asked from a declined request.
const QString declined = QStringLiteral("Receiver declined the request.");
const QString busy = QStringLiteral("The receiver is busy. Try again in a moment.");

using Clock = std::chrono::steady_clock;

// "ADDRESS" or "ADDRESS at MS": the address's time, in ms after the start.
std::pair<QString, Clock::time_point> addressAndTime(const QString &step, Clock::time_point start) {
    const QStringList words = step.split(QLatin1Char(' '));
    const int ms = words.size() == 3 ? words[2].toInt() : 0;
    return {words[0], start + std::chrono::milliseconds(ms)};
}

// Connects from its own address, sends nothing, and connects again whenever it is closed.
class Churner : public QObject {
public:
    // The signals are connected before the first attempt, so even a failure of that attempt leads
    // to another.
    Churner(quint16 port, QString from) : m_port(port), m_from(std::move(from)) {
        connect(&m_socket, &QAbstractSocket::disconnected, this, &Churner::reconnectSoon);
        connect(&m_socket, &QAbstractSocket::errorOccurred, this, &Churner::reconnectSoon);
        reconnect();
    }

    // Counts attempts as they start, whether or not they succeed.
    int connections = 0;

private:
    void reconnectSoon() {
        // Queued so that the socket is not aborted and reused inside its own signal handler.
        QMetaObject::invokeMethod(this, &Churner::reconnect, Qt::QueuedConnection);
    }

    void reconnect() {
        // One close can emit both signals and so queue two calls. The second may find the socket
        // connecting again, and it has to be unconnected before it can be bound.
        if (m_socket.state() != QAbstractSocket::UnconnectedState)
            m_socket.abort();
        // Binding to a loopback address of its own makes each churner a separate peer to the
        // receiver. The system picks the port.
        m_socket.bind(QHostAddress(m_from));
        m_socket.connectToHost(QHostAddress::LocalHost, m_port);
        ++connections;
    }

    quint16 m_port;
    QString m_from;
    QTcpSocket m_socket;
};

} // namespace

class RequestLimitsTest : public ReceiverTest {
    Q_OBJECT

    // Sends one small file from the device "Alice" (127.0.0.1); answers the record's error,
    // nothing when it arrived.
    std::optional<QString> sendOnce(Device &alice, const QString &name) {
        const QString path = writeFile(m_root.filePath(QStringLiteral("files/") + name), "hello");
        QList<TransferItemPtr> items;
        const auto ended = startSend(alice.transfers, {FileSource::fromPath(path)},
                                     loopbackPeer(m_receiver->transfers.serverPort()), items, this);
        // A send that hangs or leaves other than one record gives a text equal to neither declined
        // nor busy, so it cannot pass for an expected outcome.
        if (!QTest::qWaitFor([&] { return *ended; }, patience) || items.size() != 1)
            return QStringLiteral("the send did not end");
        if (items[0]->status == TransferStatus::completed)
            return std::nullopt;
        // A failure without a message still returns text, because an empty result means success to
        // the callers.
        return items[0]->errorMessage.value_or(QStringLiteral("failed without a message"));
    }

    std::unique_ptr<Device> startAlice() {
        // sendOnce writes its source files into this folder, so the device is started before the
        // first send.
        QDir().mkpath(m_root.filePath(QStringLiteral("files")));
        auto alice = std::make_unique<Device>(m_root.filePath(QStringLiteral("a")));
        QCoro::waitFor(alice->transfers.initialize(alice->self(QStringLiteral("Alice"))));
        return alice;
    }

    // Idle connections wait for their header far longer than any test here runs.
    static Config patientConfig() {
        Config config = testConfig();
        config.timings.headerTimeout = 120s;
        config.timings.decisionTimeout = 120s;
        return config;
    }

private slots:
    void cleanup() {
        // The receiver goes first, then Alice's data folder. m_root outlives the single test, so
        // her stored state would otherwise carry over to the next one.
        resetReceiver();
        QDir(m_root.filePath(QStringLiteral("a"))).removeRecursively();
    }

    // Steps: "ADDRESS [at MS]" asks for a place; "keep N" marks the place of step N as one
    // whose request is being asked. Outcomes: "waits", "refused", "waits, ADDRESS gives up
    // its place".
    void waitingPlacesAreShared_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");
        const QString waits = QStringLiteral("waits");
        const QString refused = QStringLiteral("refused");
        const auto takesFrom = [](const QString &address) {
            return QStringLiteral("waits, %1 gives up its place").arg(address);
        };

        // Limits for all rows: 4 places in total, 2 per address, 3 per block. The third try fails
        // on the address limit while the block still has room.
        QTest::addRow("an address holds at most its share")
            << QStringList{"10.0.0.1", "10.0.0.1", "10.0.0.1"}
            << QStringList{waits, waits, refused};
        QTest::addRow("in a full block, a newcomer takes the busiest address's oldest place")
            << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.1", "10.0.0.3"}
            << QStringList{waits, waits, waits, takesFrom("10.0.0.1")};
        QTest::addRow("in a full block, one holding as many as the busiest is refused")
            << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.1"}
            << QStringList{waits, waits, waits, refused};
        QTest::addRow("another block finds room, and at the cap takes from the fullest block")
            << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.1.1", "10.0.2.1"}
            << QStringList{waits, waits, waits, waits, takesFrom("10.0.0.1")};
        // Both blocks hold two places, which makes the cap of 4. The newcomer belongs to one of
        // them, so a neighbour in 10.0.0.x pays and not the other block.
        QTest::addRow("at the cap, a newcomer of one of the fullest blocks takes from within it")
            << QStringList{"10.0.0.1", "10.0.1.1", "10.0.0.2", "10.0.1.2", "10.0.0.3"}
            << QStringList{waits, waits, waits, waits, takesFrom("10.0.0.1")};
        QTest::addRow("an evicted address is refused for a while, then heard again")
            << QStringList{"10.0.0.1",         "10.0.0.1",         "10.0.0.2",        "10.0.0.3",
                           "10.0.0.1 at 4999", "10.0.0.4 at 5000", "10.0.0.1 at 5000"}
            << QStringList{
                   waits,  waits, waits, takesFrom("10.0.0.1"), refused, takesFrom("10.0.0.1"),
                   refused};
        QTest::addRow("a place whose request is being asked is never taken")
            << QStringList{"10.0.0.1", "keep 0", "10.0.0.2", "10.0.0.3", "10.0.0.4"}
            << QStringList{waits, waits, waits, waits, takesFrom("10.0.0.2")};
        // All three places of the block are kept, so the newcomer is refused even though the total
        // of 4 is not reached.
        QTest::addRow("no place to take: refused")
            << QStringList{"10.0.0.1", "keep 0", "10.0.0.2", "keep 2",
                           "10.0.0.3", "keep 4", "10.0.0.4"}
            << QStringList{waits, waits, waits, waits, waits, waits, refused};
    }

    void waitingPlacesAreShared() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, outcomes);
        Limits limits;
        limits.maxPendingConnections = 4;
        limits.maxPendingPerAddress = 2;
        limits.maxPendingPerBlock = 3;
        WaitingPlaces places(limits, 5000ms);
        const Clock::time_point start = Clock::now();
        // Holds one entry per step, including the keep steps, so that N in "keep N" is simply the
        // step's index. In the last row "keep 2" means the place of 10.0.0.2.
        QList<std::optional<WaitingPlaces::Place>> taken;
        QStringList seen;
        for (const QString &step : std::as_const(steps)) {
            if (step.startsWith(QStringLiteral("keep "))) {
                // N must name an earlier step that was given a place, since the entry is
                // dereferenced unchecked.
                places.keep(*taken[step.mid(5).toInt()]);
                taken.append(std::nullopt);
                // A keep step also records "waits", which keeps outcomes and steps aligned one to
                // one.
                seen.append(QStringLiteral("waits"));
                continue;
            }
            const auto [address, at] = addressAndTime(step, start);
            const std::optional<WaitingPlaces::Admission> admitted = places.take(address, at);
            taken.append(admitted ? std::optional(admitted->place) : std::nullopt);
            if (!admitted)
                seen.append(QStringLiteral("refused"));
            else if (admitted->taken)
                seen.append(
                    QStringLiteral("waits, %1 gives up its place").arg(admitted->taken->address));
            else
                seen.append(QStringLiteral("waits"));
        }
        QCOMPARE(seen, outcomes);
        QVERIFY(places.size() <= limits.maxPendingConnections);
    }

    // Steps: "decline ADDRESS at MS" is the user's no; "ADDRESS at MS" a request. Outcomes
    // of requests: "asked", or "held back N s" with ", first" for the first since the no.
    void declinedSendersWait_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");
        // Cool-downs start at 10 s, double with each early request and stop at 40 s, counted from
        // that request. The one at 1000 holds until 21000, 2000 until 42000, 3000 until 43000 and
        // 42999 until 82999, so 83000 is asked.
        QTest::addRow("held back for longer while it keeps asking, then asked once quiet")
            << QStringList{"decline 10.0.0.1 at 0", "10.0.0.1 at 1000",  "10.0.0.1 at 2000",
                           "10.0.0.1 at 3000",      "10.0.0.1 at 42999", "10.0.0.1 at 83000"}
            << QStringList{"held back 20 s, first", "held back 40 s", "held back 40 s",
                           "held back 40 s", "asked"};
        // The end of the cool-down is exclusive: a request exactly 10000 ms after the no is asked.
        QTest::addRow("asked once the first cool-down is over")
            << QStringList{"decline 10.0.0.1 at 0", "10.0.0.1 at 10000"} << QStringList{"asked"};
        QTest::addRow("another sender is asked")
            << QStringList{"decline 10.0.0.1 at 0", "10.0.0.2 at 1000"} << QStringList{"asked"};
        // The second no resets the wait to 10 s, until 12000. The request at 11999 is therefore
        // early and gets 20 s, marked first again, which ends at 31999, before 33000.
        QTest::addRow("a new no starts again from the shortest")
            << QStringList{"decline 10.0.0.1 at 0", "10.0.0.1 at 1000", "decline 10.0.0.1 at 2000",
                           "10.0.0.1 at 11999", "10.0.0.1 at 33000"}
            << QStringList{"held back 20 s, first", "held back 20 s, first", "asked"};
    }

    void declinedSendersWait() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, outcomes);
        DeclineCooldown cooldown(10s, 40s);
        const Clock::time_point start = Clock::now();
        QStringList seen;
        for (const QString &step : std::as_const(steps)) {
            if (step.startsWith(QStringLiteral("decline "))) {
                const auto [address, at] = addressAndTime(step.mid(8), start);
                // A no has no outcome of its own, so the outcomes list only the request steps.
                cooldown.declined(address, at);
                continue;
            }
            const auto [address, at] = addressAndTime(step, start);
            const std::optional<DeclineCooldown::HeldBack> held = cooldown.holdBack(address, at);
            seen.append(
                !held ? QStringLiteral("asked")
                      : QStringLiteral("held back %1 s%2")
                            .arg(std::chrono::duration_cast<std::chrono::seconds>(held->cooldown)
                                     .count())
                            .arg(held->first ? QStringLiteral(", first") : QString()));
        }
        QCOMPARE(seen, outcomes);
    }

    // Idle connections from 64 addresses of one network that reconnect whenever closed: an
    // honest sender on the same network still gets each request through.
    void churningConnectionsLeaveRoomForAnHonestSender() {
        // With timeouts of 120 s, idle connections are not closed for being slow, so the churn
        // comes from the limits on waiting places.
        startReceiver(patientConfig());
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, this,
                [](const IncomingRequestPtr &request) { request->accept(); });
        // Each evicted connection logs its end; those lines stay out of the test's output.
        const LogRecorder log;
        std::vector<std::unique_ptr<Churner>> churners;
        for (int i = 0; i < 64; ++i)
            churners.push_back(std::make_unique<Churner>(m_receiver->transfers.serverPort(),
                                                         QStringLiteral("127.0.0.%1").arg(2 + i)));
        const auto connections = [&] {
            int total = 0;
            for (const auto &churner : churners)
                total += churner->connections;
            return total;
        };
        // 64 churners need more than three attempts each on average to pass 200, so by then
        // connections are really being closed and reopened.
        QTRY_VERIFY_WITH_TIMEOUT(connections() > 200, patience);

        const std::unique_ptr<Device> alice = startAlice();
        for (int i = 0; i < 5; ++i) {
            const std::optional<QString> failure =
                sendOnce(*alice, QStringLiteral("honest-%1.txt").arg(i));
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        }
        QCOMPARE(entries(m_receiver->saveFolder()).size(), 5);
    }

    // A sender turned away before anyone is asked hears that the receiver is busy, not that
    // it was declined.
    void aRefusedSenderHearsTheReceiverIsBusy() {
        startReceiver(patientConfig());
        std::vector<std::unique_ptr<ScriptedSender>> idle;
        for (int i = 0; i < testConfig().limits.maxPendingPerAddress; ++i) {
            idle.push_back(std::make_unique<ScriptedSender>(m_receiver->transfers.serverPort()));
            QVERIFY(idle.back()->waitConnected());
        }
        // A client can see itself connected before the receiver has processed the connection. The
        // wait lets the receiver count all of them before Alice arrives.
        QTest::qWait(100);
        QTest::ignoreMessage(QtWarningMsg,
                             "[FileTransfer] Too many waiting connections; refusing 127.0.0.1");
        const std::unique_ptr<Device> alice = startAlice();
        QCOMPARE(sendOnce(*alice, QStringLiteral("refused.txt")), busy);
        QVERIFY(m_requests.isEmpty());
    }

    // After the user's no, the same sender's next requests are declined without being
    // raised, with one log line; another sender is still asked.
    void aDeclinedSenderIsNotAskedAgainAtOnce() {
        startReceiver();
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, this,
                [](const IncomingRequestPtr &request) {
                    if (request->peerIp == QStringLiteral("127.0.0.1"))
                        request->decline();
                });
        const LogRecorder log;
        const std::unique_ptr<Device> alice = startAlice();
        // The sender sees the same text each time, whether the user said no or the cool-down did.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sendOnce(*alice, QStringLiteral("again-%1.txt").arg(i)), declined);
        // Three sends raise one request and leave one log line. The second send is held back and
        // logged, the third is held back silently.
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(log.countStartingWith(QStringLiteral("[FileTransfer] Declining requests from ")),
                 1);
        QVERIFY(log.contains(QStringLiteral(
            "[FileTransfer] Declining requests from 127.0.0.1 for 20 s: its last request was "
            "declined")));

        ScriptedSender other(m_receiver->transfers.serverPort(), QStringLiteral("127.0.0.2"));
        QVERIFY(other.request(QStringLiteral("Carol"), {{QStringLiteral("c.txt"), 1}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 2, patience);
        QCOMPARE(m_requests.last()->senderName, QStringLiteral("Carol"));
        m_requests.last()->reject();
        QTRY_COMPARE_WITH_TIMEOUT(other.decision(), 0, patience);
    }
};

QTEST_GUILESS_MAIN(RequestLimitsTest)
#include "tst_request_limits.moc"
