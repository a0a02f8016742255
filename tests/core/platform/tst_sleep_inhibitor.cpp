// The machine is kept awake while files move, through a logind of the test's own on a
// private bus: the lock is taken for a send and for an accepted receive, and let go when
// they end, however they end.
#include "platform/logind_sleep_inhibitor.h"
#include "support/detached.h"
#include "support/files.h"
#include "support/log_recorder.h"
#include "support/scripted_peers.h"
#include "transfer_fixture.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QSocketNotifier>
#include <QTest>

#include <unistd.h>

using namespace wendrift;
using namespace wendrift::test;

namespace {

constexpr int patience = 5000;

// logind's Inhibit as the system bus offers it: each lock is the write end of a pipe, and
// the lock counts as released once every copy of that end is closed.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    FakeLogind()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SystemBus,
                                              QStringLiteral("fake-logind"))) {}
    ~FakeLogind() override {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    bool start() {
        return m_bus.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
    }

    int held() const { return m_held; }
    QStringList asked; // "what who why mode" of each call

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode) {
        asked << QStringList{what, who, why, mode}.join(QLatin1Char('|'));
        int ends[2];
        if (::pipe(ends) != 0)
            return {};
        ++m_held;
        auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            char byte;
            if (::read(int(notifier->socket()), &byte, 1) > 0)
                return;
            --m_held;
            ::close(int(notifier->socket()));
            notifier->deleteLater();
        });
        QDBusUnixFileDescriptor lock(ends[1]); // a copy of its own
        ::close(ends[1]);
        return lock;
    }

private:
    QDBusConnection m_bus;
    int m_held = 0;
};

const QString expectedCall = QStringLiteral("sleep|Wendrift|Files are being transferred|block");

} // namespace

class SleepInhibitorTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

private slots:
    void initTestCase() {
        // The private session bus stands in for the system bus.
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "needs a session bus");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY(QDBusConnection::systemBus().isConnected());
    }

    // An accepted receive holds the lock until its last file is in; the sender holds one
    // from its request on. Both are let go at the end.
    void heldWhileFilesMove() {
        FakeLogind logind;
        QVERIFY(logind.start());
        Device receiver(m_root.filePath(QStringLiteral("receiver")));
        LogindSleepInhibitor inhibitor;
        receiver.transfers.setSleepInhibitor(&inhibitor);
        QCoro::waitFor(receiver.transfers.initialize(receiver.self(QStringLiteral("Bob"))));
        connect(&receiver.transfers, &FileTransferService::incomingRequest, this,
                [](const IncomingRequestPtr &request) { request->accept(); });

        ScriptedSender sender(receiver.transfers.serverPort());
        QVERIFY(sender.request(QStringLiteral("Eve"), {{QStringLiteral("a.bin"), 4}}));
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), std::optional<int>(1), patience);
        QTRY_COMPARE_WITH_TIMEOUT(logind.held(), 1, patience);
        QCOMPARE(logind.asked, QStringList{expectedCall});

        sender.send("abcd");
        QTRY_COMPARE_WITH_TIMEOUT(sender.packets().size(), 2, patience);
        QTRY_COMPARE_WITH_TIMEOUT(logind.held(), 0, patience);
        QCOMPARE(logind.asked.size(), 1);
    }

    void releasedWhenTheTransferFails_data() {
        QTest::addColumn<bool>("sending");
        QTest::addRow("the sender goes half-way") << false;
        QTest::addRow("the receiver declines") << true;
    }

    void releasedWhenTheTransferFails() {
        QFETCH(bool, sending);
        FakeLogind logind;
        QVERIFY(logind.start());
        Device device(m_root.filePath(QStringLiteral("device")));
        LogindSleepInhibitor inhibitor;
        device.transfers.setSleepInhibitor(&inhibitor);
        QCoro::waitFor(device.transfers.initialize(device.self(QStringLiteral("Bob"))));

        if (sending) {
            ScriptedReceiver receiver;
            const QString file = writeFile(m_root.filePath(QStringLiteral("out.txt")), "hello");
            DeviceInfo target = device.self(QStringLiteral("Peer"));
            target.port = receiver.port();
            QList<TransferItemPtr> sent;
            runDetached(device.transfers.sendFiles(
                            {FileSource::fromPath(file)},
                            [&](const QList<TransferItemPtr> &items) { sent = items; }, target),
                        "send");
            QTRY_COMPARE_WITH_TIMEOUT(logind.held(), 1, patience);
            receiver.socket->write(QByteArray(1, '\0'));
            QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty() && !sent.first()->isActive(), patience);
        } else {
            connect(&device.transfers, &FileTransferService::incomingRequest, this,
                    [](const IncomingRequestPtr &request) { request->accept(); });
            ScriptedSender sender(device.transfers.serverPort());
            QVERIFY(sender.request(QStringLiteral("Eve"), {{QStringLiteral("a.bin"), 4096}}));
            QTRY_COMPARE_WITH_TIMEOUT(logind.held(), 1, patience);
            sender.send("ab");
            sender.close();
            QTRY_VERIFY_WITH_TIMEOUT(!device.transfers.isReceiving(), patience);
        }
        QCOMPARE(logind.asked, QStringList{expectedCall});
        QTRY_COMPARE_WITH_TIMEOUT(logind.held(), 0, patience);
    }

    // Without logind the files still move; that nothing keeps the machine awake is said once.
    void withoutLogind() {
        LogRecorder log;
        Device receiver(m_root.filePath(QStringLiteral("alone")));
        LogindSleepInhibitor inhibitor;
        receiver.transfers.setSleepInhibitor(&inhibitor);
        QCoro::waitFor(receiver.transfers.initialize(receiver.self(QStringLiteral("Bob"))));
        connect(&receiver.transfers, &FileTransferService::incomingRequest, this,
                [](const IncomingRequestPtr &request) { request->accept(); });

        for (int round = 0; round < 2; ++round) {
            ScriptedSender sender(receiver.transfers.serverPort());
            QVERIFY(sender.request(QStringLiteral("Eve"), {{QStringLiteral("a.bin"), 4}}));
            sender.send("abcd");
            QTRY_COMPARE_WITH_TIMEOUT(sender.packets().size(), 2, patience);
        }
        QTRY_COMPARE_WITH_TIMEOUT(log.countStartingWith(QStringLiteral(
                                      "[Sleep] Cannot keep the machine awake during transfers:")),
                                  1, patience);
    }
};

QTEST_GUILESS_MAIN(SleepInhibitorTest)
#include "tst_sleep_inhibitor.moc"
