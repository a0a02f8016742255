// The receiver against senders played byte by byte from the test.

#include "receiver_test.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace std::chrono_literals;
using namespace wendrift;
using namespace wendrift::test;

namespace {

// Error text expected on the receiver's record of a file whose transfer ended early. The
// write-failure test expects it too, not only the test where the sender leaves.
const QString senderGone = QStringLiteral("Sender disconnected or cancelled.");
const QString cancelledText = QStringLiteral("Transfer cancelled.");

} // namespace

// Each test starts a receiver, connects a ScriptedSender to its port and writes raw protocol
// bytes. It then compares what the sender got back, the receiver's transfer records and the
// contents of the save folder. Both ends work through the event loop, so results are awaited with
// the QTRY macros up to patience. State checked right after a wait must already be settled by the
// condition waited for.
class ReceiveScriptedTest : public ReceiverTest {
    Q_OBJECT

    QString saved(const QString &name) const {
        return m_receiver->saveFolder() + QLatin1Char('/') + name;
    }

private slots:
    // Qt Test uses one object for all test functions and data rows, so requests left from the
    // previous run must go before a test counts m_requests from zero.
    void init() {
        QVERIFY(m_root.isValid());
        m_requests.clear();
    }

    // Qt Test also runs this after a failed check has returned early from a test, so one test's
    // receiver does not survive into the next.
    void cleanup() { resetReceiver(); }

    // The request is raised exactly when the header's last byte arrives, and the bytes
    // that came with that byte are the start of the first file.
    void headerArrivesOneByteAtATime() {
        Config config = testConfig();
        // The header is sent slowly, with a pause after each byte, so its timeout is set far above
        // the time the loop takes.
        config.timings.headerTimeout = 60s;
        startReceiver(config);
        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());

        const QByteArray header = buildTransferHeader(
            QStringLiteral("Byte by byte"),
            {{QStringLiteral("first.txt"), 5}, {QStringLiteral("second.txt"), 3}});
        // Stops one byte short of the end: the last byte goes out separately below, together with
        // file data.
        for (qsizetype i = 0; i + 1 < header.size(); ++i) {
            sender.send(header.mid(i, 1));
            // Runs the event loop so that the receiver can handle this byte by itself before the
            // check that no request has been raised.
            QTest::qWait(3);
            QVERIFY2(m_requests.isEmpty(),
                     qPrintable(QStringLiteral("request raised at byte %1").arg(i)));
        }
        // The write crosses the boundary between header and data: "hel" is 3 of the 5 bytes of
        // first.txt. If the receiver dropped what it read past the header, the file could not come
        // out as "hello".
        sender.send(header.right(1) + "hel");
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, patience);
        const IncomingRequestPtr request = m_requests.first();
        QCOMPARE(request->senderName, QStringLiteral("Byte by byte"));
        QCOMPARE(request->files, (QList<FileEntry>{{QStringLiteral("first.txt"), 5},
                                                   {QStringLiteral("second.txt"), 3}}));
        QCOMPARE(request->peerIp, QStringLiteral("127.0.0.1"));

        request->accept();
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), char(1), patience);
        // Crosses the boundary between the files: "lo" completes first.txt at 5 bytes and "abc" is
        // all of second.txt.
        sender.send("loabc");
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);

        QCOMPARE(m_requests.size(), 1);
        // Only the fileComplete packets are compared, each holding file index, byte count and
        // status. Progress packets are filtered out, so how the data was split into reads does not
        // matter.
        QCOMPARE(withStatus(sender.packets(), PacketStatus::fileComplete),
                 (QList<Packet>{{0, 5, PacketStatus::fileComplete},
                                {1, 3, PacketStatus::fileComplete}}));
        QCOMPARE(readFile(saved(QStringLiteral("first.txt"))), QByteArray("hello"));
        QCOMPARE(readFile(saved(QStringLiteral("second.txt"))), QByteArray("abc"));
        QCOMPARE(statusNames(records()), (QStringList{"completed", "completed"}));
    }

    void declineWritesOneZeroByte() {
        startReceiver();
        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        sender.send(buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("x.txt"), 3}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, patience);
        m_requests.first()->reject();
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
        // Compares everything the sender received, so a further byte after the zero would fail as
        // well.
        QCOMPARE(sender.replies, QByteArray(1, 0));
        QVERIFY(m_receiver->transfers.transfers().isEmpty());
        QVERIFY(entries(m_receiver->saveFolder()).isEmpty());
    }

    // A request whose sender leaves before an answer ends as declined and leaves nothing.
    void requestEndsWhenTheSenderLeavesFirst() {
        startReceiver();
        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        sender.send(buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("x.txt"), 3}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, patience);
        const IncomingRequestPtr request = m_requests.first();
        // The decision has three states: empty while unanswered, then true or false. Only the
        // empty state passes here.
        QVERIFY(!request->decision());

        sender.socket.disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(request->isGone(), patience);
        QCOMPARE(request->decision(), false);
        QTRY_VERIFY_WITH_TIMEOUT(request->isFinished(), patience);
        // An accept that comes after the sender has gone must not overturn the decision, or a
        // receive would start on a dead connection.
        request->accept();
        QCOMPARE(request->decision(), false);
        QVERIFY(m_receiver->transfers.transfers().isEmpty());
        QVERIFY(entries(m_receiver->saveFolder()).isEmpty());
        // A history that was never stored and one stored as an empty list both pass.
        QVERIFY(m_receiver->store.textList(PreferenceKeys::transferHistory)
                    .value_or(QStringList())
                    .isEmpty());
    }

    // A zero-size file is created, completed and confirmed without any data, also when it
    // is the last one and the data before it has all arrived.
    void emptyFilesNeedNoData_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("sizes");
        // No byte follows the header here, so completing the file cannot depend on data arriving.
        QTest::addRow("the only file") << QStringList{"empty"} << QList<qint64>{0};
        QTest::addRow("last after data") << QStringList{"a.txt", "empty"} << QList<qint64>{5, 0};
        QTest::addRow("two last after data")
            << QStringList{"a.txt", "e1", "e2"} << QList<qint64>{5, 0, 0};
        // The ten data bytes arrive as one run. The empty file must take none of them, so that
        // b.txt still gets its full five.
        QTest::addRow("between data")
            << QStringList{"a.txt", "empty", "b.txt"} << QList<qint64>{5, 0, 5};
    }

    void emptyFilesNeedNoData() {
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, sizes);
        startReceiver();

        QList<FileEntry> files;
        QByteArray data;
        QList<Packet> confirmations;
        for (int i = 0; i < names.size(); ++i) {
            files.append({names[i], sizes[i]});
            // A size of 0 adds nothing, so data holds just the bytes of the non-empty files, in
            // header order.
            data += QByteArray(sizes[i], 'd');
            confirmations.append({quint32(i), sizes[i], PacketStatus::fileComplete});
        }
        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        // Header and data go out before the request is accepted, so the data may already be
        // waiting at the receiver when the answer is given. After that, nothing more is sent that
        // could prompt it to finish a trailing empty file.
        sender.send(buildTransferHeader(QStringLiteral("Alice"), files) + data);
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, patience);
        m_requests.first()->accept();

        // The receiver ends the connection itself once every file is confirmed.
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
        // Checks order as well as content: confirmations must come in header order, with 0 bytes
        // for the empty files.
        QCOMPARE(withStatus(sender.packets(), PacketStatus::fileComplete), confirmations);
        QCOMPARE(statusNames(records()), QStringList(names.size(), QStringLiteral("completed")));
        QStringList expected = names;
        // Puts the names in alphabetical order for the comparison with the folder listing: a.txt,
        // empty, b.txt becomes a.txt, b.txt, empty.
        expected.sort();
        QCOMPARE(entries(m_receiver->saveFolder()), expected);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(QFileInfo(saved(names[i])).size(), sizes[i]);
    }

    void senderLeavesHalfWayThroughTheSecondFile() {
        startReceiver();
        const QByteArray first = randomBytes(1000, 7);
        const auto sender = acceptedSender(
            buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("a.bin"), 1000},
                                                          {QStringLiteral("b.bin"), 1000},
                                                          {QStringLiteral("c.bin"), 1000}}));
        QVERIFY(sender);
        // These 1500 bytes fill a.bin, leave b.bin at 500 of 1000 and never reach c.bin, which
        // gives one file in each state when the sender leaves.
        sender->send(first + QByteArray(500, 'b'));
        QTRY_VERIFY_WITH_TIMEOUT(
            !withStatus(sender->packets(), PacketStatus::fileComplete).isEmpty(), patience);
        // Waits until the receiver has counted the half file, so the disconnect below surely falls
        // in the middle of b.bin.
        QTRY_COMPARE_WITH_TIMEOUT(records().at(1)->bytesTransferred, 500, patience);
        // The first data of every file is acknowledged at once.
        QTRY_VERIFY_WITH_TIMEOUT(sender->packets().contains(Packet{1, 500, PacketStatus::progress}),
                                 patience);
        sender->socket.disconnectFromHost();

        QTRY_VERIFY_WITH_TIMEOUT(m_requests.first()->isFinished(), patience);
        const QList<TransferItemPtr> items = records();
        // The file that never started fails together with the partial one. Only the completed
        // a.bin stays on disk.
        QCOMPARE(statusNames(items), (QStringList{"completed", "failed", "failed"}));
        QCOMPARE(items[1]->errorMessage, senderGone);
        QCOMPARE(items[2]->errorMessage, senderGone);
        QCOMPARE(entries(m_receiver->saveFolder()), QStringList{"a.bin"});
        QCOMPARE(readFile(saved(QStringLiteral("a.bin"))), first);
    }

    // Cancelling on this side ends the connection without telling the sender anything.
    void receiverCancelsMidFile() {
        startReceiver();
        const auto sender = acceptedSender(
            buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 1000},
                                                          {QStringLiteral("b.bin"), 100000},
                                                          {QStringLiteral("c.txt"), 10}}));
        QVERIFY(sender);
        // The first 1000 bytes complete a.txt and the other 5000 begin b.bin, far short of its
        // 100000, so the receive is still running when it is cancelled.
        sender->send(QByteArray(1000, 'a') + QByteArray(5000, 'b'));
        QTRY_COMPARE_WITH_TIMEOUT(records().at(1)->bytesTransferred, 5000, patience);

        m_receiver->transfers.cancelCurrentReceive();
        QTRY_VERIFY_WITH_TIMEOUT(sender->isClosed(), patience);
        QTRY_VERIFY_WITH_TIMEOUT(m_requests.first()->isFinished(), patience);

        const QList<TransferItemPtr> items = records();
        QCOMPARE(statusNames(items), (QStringList{"completed", "cancelled", "cancelled"}));
        QCOMPARE(items[1]->errorMessage, cancelledText);
        QCOMPARE(items[2]->errorMessage, cancelledText);
        // This is what sets a cancel apart from a write failure, where the sender gets a
        // receiverFailed packet for each unfinished file.
        QVERIFY(withStatus(sender->packets(), PacketStatus::receiverFailed).isEmpty());
        QCOMPARE(entries(m_receiver->saveFolder()), QStringList{"a.txt"});
        QVERIFY(!m_receiver->transfers.isReceiving());
    }

    // Cancelling stops the accepted receive: a request that arrives later and is still
    // waiting for its answer, or has ended, does not take its place.
    void cancelReachesTheAcceptedReceive() {
        startReceiver();
        const auto running = acceptedSender(buildTransferHeader(
            QStringLiteral("Alice"), {{QStringLiteral("running.bin"), 100000}}));
        QVERIFY(running);
        running->send(QByteArray(1000, 'r'));
        // Makes sure the first receive is under way, 1000 bytes into 100000, before the second
        // request arrives.
        QTRY_COMPARE_WITH_TIMEOUT(records().at(0)->bytesTransferred, 1000, patience);

        ScriptedSender waiting(m_receiver->transfers.serverPort());
        QVERIFY(waiting.waitConnected());
        waiting.send(
            buildTransferHeader(QStringLiteral("Carol"), {{QStringLiteral("later.txt"), 3}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 2, patience);
        // Answering no ends the second request, so the cancel below runs while the newest request
        // is one that has already ended.
        m_requests.last()->reject();
        QTRY_VERIFY_WITH_TIMEOUT(waiting.isClosed() && m_requests.last()->isFinished(), patience);
        // Rejecting the newer request must leave the running connection open.
        QVERIFY(!running->isClosed());

        m_receiver->transfers.cancelCurrentReceive();
        QTRY_VERIFY_WITH_TIMEOUT(running->isClosed(), patience);
        QTRY_VERIFY_WITH_TIMEOUT(m_requests.first()->isFinished(), patience);
        // There is a single record, since the rejected request leaves none, and it is the accepted
        // receive that was cancelled.
        QCOMPARE(statusNames(records()), QStringList{"cancelled"});
        QCOMPARE(records().at(0)->errorMessage, cancelledText);
        QVERIFY(entries(m_receiver->saveFolder()).isEmpty());
    }

    // A file that cannot be written fails the receive: the sender hears of every unfinished
    // file, the partial file goes, completed ones stay. The file-size limit makes the write
    // fail even for root.
    void writeFailureIsReportedForEveryUnfinishedFile() {
        startReceiver();
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // By default SIGXFSZ ends the process when a write goes past the limit. With the signal
        // ignored, the write returns an error that the receiver can handle.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The limit and the signal handler belong to the whole process. The guard restores both
        // even when a failed check returns early, as later tests in this process write files too.
        const auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, previousHandler);
        });
        // 65536 bytes lies between the sizes used here: small.txt with 100 bytes fits, big.bin
        // with 200000 does not.
        constexpr rlim_t fileLimit = 64 * 1024;
        rlimit limited = previous;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
        // without privileges.
        limited.rlim_cur = fileLimit;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);

        const QByteArray small = randomBytes(100, 9);
        const auto sender = acceptedSender(
            buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("small.txt"), 100},
                                                          {QStringLiteral("big.bin"), 200000},
                                                          {QStringLiteral("c.txt"), 10}}));
        QVERIFY(sender);
        // Both messages must be announced before the data is sent. Qt Test also fails the test if
        // an announced message never appears, so these lines check the logging too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^\\[FileTransfer\\] Receive error: .*big\\.bin")));
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral(
                                 "^\\[FileTransfer\\] Deleted partial file: .*/big\\.bin$")));
        sender->send(small + QByteArray(200000, 'b') + QByteArray(10, 'c'));
        QTRY_VERIFY_WITH_TIMEOUT(sender->isClosed(), patience);
        QTRY_VERIFY_WITH_TIMEOUT(m_requests.first()->isFinished(), patience);

        const QList<Packet> packets = sender->packets();
        QCOMPARE(withStatus(packets, PacketStatus::fileComplete),
                 (QList<Packet>{{0, 100, PacketStatus::fileComplete}}));
        const QList<Packet> failures = withStatus(packets, PacketStatus::receiverFailed);
        QCOMPARE(failures.size(), 2);
        QCOMPARE(failures[0].index, 1U);
        // How many bytes were written before the failure depends on how the data was split into
        // writes, so only the upper bound is checked.
        QVERIFY(failures[0].bytes <= qint64(fileLimit));
        // c.txt never started, so it is reported with 0 bytes, although its data was sent as well.
        QCOMPARE(failures[1], (Packet{2, 0, PacketStatus::receiverFailed}));

        const QList<TransferItemPtr> items = records();
        QCOMPARE(statusNames(items), (QStringList{"completed", "failed", "failed"}));
        QCOMPARE(items[1]->errorMessage, senderGone);
        QCOMPARE(entries(m_receiver->saveFolder()), QStringList{"small.txt"});
        QCOMPARE(readFile(saved(QStringLiteral("small.txt"))), small);
    }
};

QTEST_GUILESS_MAIN(ReceiveScriptedTest)
#include "tst_receive_scripted.moc"
