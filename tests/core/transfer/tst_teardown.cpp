// Destroying the transfer coordinator while exchanges run, starting its sockets, and
// coroutines that nobody awaits.

#include "discovery_fixture.h"
#include "transfer_fixture.h"
#include "transfer_scripts.h"

#include "config/preference_keys.h"
#include "core_services.h"
#include "support/detached.h"
#include "transfer/transfer_history.h"

#include <QCoroTimer>
#include <QSet>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include <unistd.h>

using namespace std::chrono_literals;
using namespace wendrift;
using namespace wendrift::test;

namespace {

// The history a preference file holds, newest first.
QList<TransferItemPtr> storedHistory(const QString &preferenceFile) {
    const JsonPreferenceStore store(preferenceFile);
    return history::decode(store.textList(PreferenceKeys::transferHistory).value_or(QStringList()));
}

// Sockets of this process whose local port is `port` in the kernel's table (/proc/net/udp,
// /proc/net/tcp), in the given state when one is given ("0A" is a TCP listener).
int ownSocketsOn(const QString &table, quint16 port, const QString &state = {}) {
    QSet<QString> own;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[128];
        const ssize_t length = ::readlink(qPrintable(fds.filePath(fd)), target, sizeof target - 1);
        const QString link = QString::fromLatin1(target, length > 0 ? length : 0);
        if (link.startsWith(QLatin1String("socket:[")))
            own.insert(link.mid(8).chopped(1));
    }
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(table));
    const QString portField = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    int count = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (fields.size() < 10 || !fields[1].endsWith(portField))
            continue;
        if ((state.isEmpty() || fields[3] == state) && own.contains(fields[9]))
            ++count;
    }
    return count;
}

// A device on a usable network, so that discovery binds its socket.
struct NetworkedDevice {
    NetworkedDevice(const QString &root, const Config &config)
        : store(root + QStringLiteral("/preferences.json")), folders(root),
          core(store, folders, FakeNetwork(loopbackNetwork(QStringLiteral("127.0.0.1"))).resolver(),
               config) {}
    ~NetworkedDevice() { QCoro::waitFor(core.shutdown()); }

    JsonPreferenceStore store;
    FoldersIn folders;
    CoreServices core;
    DiscoveryService &discovery = core.discovery();
    FileTransferService &transfers = core.transfers();
};

// Runs a start to its end, keeping what it threw.
QCoro::Task<> keepStartError(QCoro::Task<> start,
                             std::shared_ptr<std::optional<StartError>> error) {
    try {
        co_await std::move(start);
    } catch (const StartError &thrown) {
        error->emplace(thrown);
    }
}

QCoro::Task<> failAfterAWait() {
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("the disk is on fire");
}

Config networkedConfig() {
    Config config = testConfig();
    config.ports.discovery = freeUdpPort();
    config.ports.transfer = freeTcpPort();
    config.timings.bindAttempts = 3;
    config.timings.bindRetryDelay = 100ms;
    return config;
}

} // namespace

class TeardownTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    std::unique_ptr<Device> startedDevice(const QString &name) {
        auto device = std::make_unique<Device>(m_root.filePath(name));
        QCoro::waitFor(device->transfers.initialize(device->self(name)));
        return device;
    }

    QString preferencesOf(const QString &name) const {
        return m_root.filePath(name) + QStringLiteral("/preferences.json");
    }

private slots:
    void init() { QVERIFY(m_root.isValid()); }

    void cleanup() {
        for (const QString &entry : entries(m_root.path()))
            QDir(m_root.filePath(entry)).removeRecursively();
    }

    // The receiver goes while a file is half written: the file goes too, the sender hears
    // that it failed, and the records end cancelled, in the history as well.
    void receiverDestroyedMidReceive() {
        std::unique_ptr<Device> receiver = startedDevice(QStringLiteral("Bob"));
        IncomingRequestPtr request;
        connect(&receiver->transfers, &FileTransferService::incomingRequest, this,
                [&](const IncomingRequestPtr &asked) { request = asked; });
        ScriptedSender sender(receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        sender.send(
            buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("done.txt"), 4},
                                                          {QStringLiteral("half.bin"), 1 << 20}}));
        QTRY_VERIFY_WITH_TIMEOUT(request, patience);
        request->accept();
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), char(1), patience);
        sender.send("done" + QByteArray(1000, 'x'));
        const QString folder = receiver->saveFolder();
        const auto halfWritten = [&] {
            const QList<TransferItemPtr> records = receiver->transfers.transfers();
            return !records.isEmpty() && records.first()->bytesTransferred == 1000;
        };
        QTRY_VERIFY_WITH_TIMEOUT(halfWritten(), patience);
        const QList<TransferItemPtr> records = receiver->transfers.transfers();

        receiver.reset();

        QCOMPARE(statusNames(records), (QStringList{"cancelled", "completed"}));
        QCOMPARE(entries(folder), QStringList{"done.txt"});
        QCOMPARE(statusNames(storedHistory(preferencesOf(QStringLiteral("Bob")))),
                 (QStringList{"cancelled", "completed"}));
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
        QCOMPARE(withStatus(sender.packets(), PacketStatus::receiverFailed),
                 (QList<Packet>{{1, 1000, PacketStatus::receiverFailed}}));
    }

    // The sender goes while its data flows to a receiver that never confirms: the send ends
    // within the shutdown before it goes, cancelled, and the receiver sees the connection end.
    void senderDestroyedMidSend() {
        ScriptedReceiver receiver;
        receiver.onHeader = QByteArray(1, 1);
        std::unique_ptr<Device> sender = startedDevice(QStringLiteral("Alice"));
        const QList<QByteArray> chunks(8, QByteArray(1 << 20, 'y'));
        QList<TransferItemPtr> records;
        const std::shared_ptr<bool> ended =
            startSend(sender->transfers, {streamedFile(QStringLiteral("big.bin"), 8 << 20, chunks)},
                      loopbackPeer(receiver.port()), records, this);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.dataBytes() > 0, patience);
        // The data thread tells its owner how the file goes at its next look, not per byte.
        QTRY_COMPARE_WITH_TIMEOUT(statusNames(records), QStringList{"inProgress"}, patience);

        sender.reset();

        QVERIFY(*ended);
        QCOMPARE(statusNames(records), QStringList{"cancelled"});
        QCOMPARE(statusNames(storedHistory(preferencesOf(QStringLiteral("Alice")))),
                 QStringList{"cancelled"});
        QTRY_VERIFY_WITH_TIMEOUT(receiver.ended, patience);
    }

    // Requests still waiting go with a no: the one asking the user is declined, the one whose
    // header has not come in yet is closed; nothing reaches the disk.
    void receiverDestroyedWhileRequestsWait() {
        std::unique_ptr<Device> receiver = startedDevice(QStringLiteral("Bob"));
        IncomingRequestPtr request;
        connect(&receiver->transfers, &FileTransferService::incomingRequest, this,
                [&](const IncomingRequestPtr &asked) { request = asked; });
        const QByteArray header =
            buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("x.txt"), 3}});
        ScriptedSender asking(receiver->transfers.serverPort());
        ScriptedSender halfway(receiver->transfers.serverPort());
        QVERIFY(asking.waitConnected());
        QVERIFY(halfway.waitConnected());
        asking.send(header);
        halfway.send(header.left(6));
        QTRY_VERIFY_WITH_TIMEOUT(request, patience);
        const QString folder = receiver->saveFolder();

        receiver.reset();

        QCOMPARE(request->decision(), false);
        QVERIFY(request->isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(asking.isClosed() && halfway.isClosed(), patience);
        QCOMPARE(asking.replies, QByteArray(1, 0));
        QVERIFY(halfway.replies.isEmpty());
        QVERIFY(entries(folder).isEmpty());
    }

    // A restart while the first start still waits for the discovery port leaves one socket
    // of each kind.
    void overlappingStartsBindOneSocketEach() {
        const Config config = networkedConfig();
        QUdpSocket blocker;
        QVERIFY(blocker.bind(QHostAddress::AnyIPv4, config.ports.discovery,
                             QUdpSocket::DontShareAddress));
        NetworkedDevice device(m_root.filePath(QStringLiteral("a")), config);
        const auto initialized = follow(device.transfers.initialize(
            loopbackPeer(config.ports.transfer, QStringLiteral("Ada"))));
        const auto restarted = follow(device.transfers.startServices());
        QVERIFY(!initialized->done && !restarted->done);

        blocker.close();
        QTRY_VERIFY_WITH_TIMEOUT(initialized->done && restarted->done, patience);
        QVERIFY(!initialized->error);
        QVERIFY(!restarted->error);
        QCOMPARE(ownSocketsOn(QStringLiteral("/proc/net/udp"), config.ports.discovery), 1);
        QCOMPARE(ownSocketsOn(QStringLiteral("/proc/net/tcp"), config.ports.transfer,
                              QStringLiteral("0A")),
                 1);
    }

    // Both ports taken: the failure names both, and a later start takes what became free.
    void bothStartFailuresAreReported() {
        Config config = networkedConfig();
        config.timings.bindAttempts = 2;
        config.timings.bindRetryDelay = 10ms;
        auto udpBlocker = std::make_unique<QUdpSocket>();
        QVERIFY(udpBlocker->bind(QHostAddress::AnyIPv4, config.ports.discovery,
                                 QUdpSocket::DontShareAddress));
        auto tcpBlocker = std::make_unique<QTcpServer>();
        QVERIFY(tcpBlocker->listen(QHostAddress::AnyIPv4, config.ports.transfer));
        NetworkedDevice device(m_root.filePath(QStringLiteral("a")), config);

        const auto error = std::make_shared<std::optional<StartError>>();
        const auto started = follow(keepStartError(
            device.transfers.initialize(loopbackPeer(config.ports.transfer, QStringLiteral("Ada"))),
            error));
        QTRY_VERIFY_WITH_TIMEOUT(started->done, patience);
        QVERIFY(*error);
        QVERIFY((*error)->discoveryFailure);
        QVERIFY((*error)->listeningFailure);
        QVERIFY((*error)->listeningFailure->contains(QString::number(config.ports.transfer)));
        QVERIFY(!device.transfers.isListening());
        QVERIFY(!device.discovery.hasSocket());

        udpBlocker.reset();
        tcpBlocker.reset();
        const auto restarted = follow(device.transfers.startServices());
        QTRY_VERIFY_WITH_TIMEOUT(restarted->done, patience);
        QVERIFY(!restarted->error);
        QVERIFY(device.transfers.isListening());
        QVERIFY(device.discovery.hasSocket());
    }

    // What a coroutine nobody awaits throws after its first wait is logged, not lost.
    void detachedFailureIsLogged() {
        const LogRecorder log;
        runDetached(failAfterAWait(), "test work");
        QTRY_VERIFY(log.contains(QStringLiteral("[Task] test work failed: the disk is on fire")));
    }
};

QTEST_GUILESS_MAIN(TeardownTest)
#include "tst_teardown.moc"
