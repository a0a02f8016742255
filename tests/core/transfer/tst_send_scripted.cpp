// The sender against receivers played byte by byte from the test.

#include "transfer_fixture.h"
#include "transfer_scripts.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace wendrift;
using namespace wendrift::test;

namespace {

// These texts are compared word for word with errorMessage, so a reworded message has to change
// here too. Which one appears tells how the send ended: a closed connection gives busy before a
// decision but generic after acceptance, and silence gives timedOut.
const QString declined = QStringLiteral("Receiver declined the request.");
const QString unavailable = QStringLiteral("Receiver is not available.");
const QString timedOut = QStringLiteral("Connection timed out. Is the receiver online?");
const QString generic = QStringLiteral("Transfer failed. Please try again.");
const QString busy = QStringLiteral("The receiver is busy. Try again in a moment.");

const QByteArray accepted("\x01", 1);
// The lengths, 10 and 5, are repeated as plain numbers in the confirmations, the expected byte
// counts and the expected header, so a change of contents has to be carried there.
const QByteArray oneTxt("0123456789");
const QByteArray twoTxt("abcde");

// 256 MiB from one shared chunk: far more than the connection buffers on the way.
FileSource largeFile(const QString &name) {
    // The list holds 256 handles on one implicitly shared buffer, so it costs about 1 MiB of
    // memory. The announced size equals the sum of the chunks, 256 * 1,048,576 = 268,435,456
    // bytes, which keeps the length itself from failing the send.
    const QByteArray chunk(1024 * 1024, 'x');
    return streamedFile(name, 256 * qint64(chunk.size()), QList<QByteArray>(256, chunk));
}

QByteArray confirm(quint32 index, qint64 bytes) {
    return packet(index, bytes, PacketStatus::fileComplete);
}

// The waits for the decision and for the confirmations are short so that a silent
// receiver ends the send quickly; the connection attempt may take far longer than any
// wait here, so a refusal can only end the send by being noticed at once.
Config senderConfig() {
    Config config = testConfig();
    config.timings.connectTimeout = 120s;
    config.timings.decisionTimeout = 1000ms;
    config.timings.confirmationBase = 1000ms;
    return config;
}

} // namespace

class SendScriptedTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<Device> m_sender;
    // Positions matter: sent in this order, one.txt is packet index 0 and two.txt is index 1.
    QList<FileSource> m_files;

private slots:
    void init() {
        QVERIFY(m_root.isValid());
        m_sender = std::make_unique<Device>(m_root.filePath(QStringLiteral("a")), senderConfig());
        QCoro::waitFor(m_sender->transfers.initialize(m_sender->self(QStringLiteral("Alice"))));
        QDir().mkpath(m_root.filePath(QStringLiteral("files")));
        m_files = {FileSource::fromPath(
                       writeFile(m_root.filePath(QStringLiteral("files/one.txt")), oneTxt)),
                   FileSource::fromPath(
                       writeFile(m_root.filePath(QStringLiteral("files/two.txt")), twoTxt))};
    }

    // The device goes first, so that whatever it still writes while shutting down is removed with
    // its folder. The temporary root itself stays for the next test.
    void cleanup() {
        m_sender.reset();
        for (const QString &entry : entries(m_root.path()))
            QDir(m_root.filePath(entry)).removeRecursively();
    }

    // What the receiver answers, and when, decides how the send ends.
    void outcomes_data() {
        // A row is a script and its result. onHeader goes out once the header is in and onAllData
        // once all file data is in; dataSent tells whether the 15 bytes are expected to arrive at
        // all; bytes holds the expected bytesTransferred of each file.
        QTest::addColumn<QByteArray>("onHeader");
        QTest::addColumn<bool>("closeOnHeader");
        QTest::addColumn<QByteArray>("onAllData");
        QTest::addColumn<bool>("closeOnAllData");
        QTest::addColumn<bool>("dataSent");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<qint64>>("bytes");

        const QStringList done{QStringLiteral("completed"), QStringLiteral("completed")};
        const QStringList failed{QStringLiteral("failed"), QStringLiteral("failed")};
        const QStringList firstDone{QStringLiteral("completed"), QStringLiteral("failed")};
        const QByteArray both = confirm(0, 10) + confirm(1, 5);
        const QList<qint64> full{10, 5};
        const QList<qint64> none{0, 0};

        QTest::addRow("confirmed, then closed at once")
            << accepted << false << both << true << true << done << QString() << full;
        QTest::addRow("confirmed, left open: the last confirmation ends the wait")
            << accepted << false << both << false << true << done << QString() << full;
        QTest::addRow("stray bytes before packets are skipped")
            << accepted << false
            << QByteArray("\x7f", 1) + confirm(0, 10) + QByteArray("\x01\x02", 2) + confirm(1, 5)
            << false << true << done << QString() << full;
        // The confirmations come in together with the decision, before any file data went out, and
        // nothing follows later. They must be kept and count once the files are sent.
        QTest::addRow("decision and packets in one chunk")
            << accepted + both << false << QByteArray() << false << true << done << QString()
            << full;
        QTest::addRow("closed before confirming every file")
            << accepted << false << confirm(0, 10) << true << true << firstDone << generic
            << QList<qint64>{10, 0};
        // The failure packet ends the send although the connection stays open, and its count stays
        // on the record: two.txt shows 2 of 5 bytes.
        QTest::addRow("receiver failed while writing")
            << accepted << false << confirm(0, 10) + packet(1, 2, PacketStatus::receiverFailed)
            << false << true << firstDone << generic << QList<qint64>{10, 2};
        // QByteArray(1, 0) is one zero byte, not an empty array. With a decision byte the close
        // that follows still reads as declined; without one, two rows down, it reads as busy.
        QTest::addRow("decision 0") << QByteArray(1, 0) << true << QByteArray() << false << false
                                    << failed << declined << none;
        QTest::addRow("decision other than 1") << QByteArray("\x02", 1) << false << QByteArray()
                                               << false << false << failed << declined << none;
        QTest::addRow("closed before any decision: turned away, not declined")
            << QByteArray() << true << QByteArray() << false << false << failed << busy << none;
        QTest::addRow("no decision") << QByteArray() << false << QByteArray() << false << false
                                     << failed << timedOut << none;
        // All 15 bytes went out, yet both counts stay 0: bytesTransferred follows what the
        // receiver reports, not what was written.
        QTest::addRow("data read, never confirmed")
            << accepted << false << QByteArray() << false << true << failed << timedOut << none;
        // The reported 2^40 bytes are cut to the 10 of one.txt. A full count is no confirmation,
        // so that file still times out while two.txt completes. The cast is needed because
        // shifting an int by 40 is undefined.
        QTest::addRow("a count above the size shows the size")
            << accepted + packet(0, qint64(1) << 40, PacketStatus::progress) << false
            << confirm(1, 5) << false << true
            << QStringList{QStringLiteral("failed"), QStringLiteral("completed")} << timedOut
            << full;
        // With two files the valid indexes are 0 and 1; 2 is the first one past the end and
        // 0xffffffff the largest a quint32 holds. The send ends as if the receiver had said
        // nothing.
        QTest::addRow("indexes outside the list change nothing")
            << accepted + packet(2, 3, PacketStatus::progress) + confirm(2, 5) +
                   confirm(0xffffffffU, 1)
            << false << QByteArray() << false << true << failed << timedOut << none;
    }

    void outcomes() {
        QFETCH(QByteArray, onHeader);
        QFETCH(bool, closeOnHeader);
        QFETCH(QByteArray, onAllData);
        QFETCH(bool, closeOnAllData);
        QFETCH(bool, dataSent);
        QFETCH(QStringList, statuses);
        QFETCH(QString, message);
        QFETCH(QList<qint64>, bytes);

        ScriptedReceiver receiver;
        receiver.onHeader = onHeader;
        receiver.closeOnHeader = closeOnHeader;
        receiver.onAllData = onAllData;
        receiver.closeOnAllData = closeOnAllData;

        QList<TransferItemPtr> items;
        const auto ended =
            startSend(m_sender->transfers, m_files, loopbackPeer(receiver.port()), items, this);
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);

        QCOMPARE(statusNames(items), statuses);
        for (int i = 0; i < items.size(); ++i) {
            const bool completed = items[i]->status == TransferStatus::completed;
            QCOMPARE(items[i]->errorMessage.has_value(), !completed);
            QCOMPARE(items[i]->errorMessage.value_or(QString()), completed ? QString() : message);
            QCOMPARE(items[i]->bytesTransferred, bytes[i]);
        }

        QVERIFY(receiver.header);
        QCOMPARE(receiver.header->senderName, QStringLiteral("Alice"));
        QCOMPARE(receiver.header->files, (QList<FileEntry>{{QStringLiteral("one.txt"), 10},
                                                           {QStringLiteral("two.txt"), 5}}));
        // Whatever the sender still had to say has arrived once its close is seen.
        QTRY_VERIFY_WITH_TIMEOUT(receiver.ended, patience);
        QCOMPARE(receiver.data(), dataSent ? oneTxt + twoTxt : QByteArray());
    }

    // A receiver that accepts and then reads nothing holds the send only for the stall limit.
    void aReceiverThatStopsReadingEndsTheSend() {
        Config config = senderConfig();
        config.timings.stallLimit = 500ms;
        // The assignment destroys the old device after the new one is built, so both exist for a
        // moment; a folder of its own keeps their preference files apart.
        m_sender = std::make_unique<Device>(m_root.filePath(QStringLiteral("a2")), config);
        QCoro::waitFor(m_sender->transfers.initialize(m_sender->self(QStringLiteral("Alice"))));
        ScriptedReceiver receiver;
        receiver.onHeader = accepted;
        // Unread data fills the buffers until the sender can write no more. A small file would fit
        // into them and end the send through the confirmation limit, with the same message.
        receiver.holdData = true;

        QList<TransferItemPtr> items;
        const auto ended = startSend(m_sender->transfers, {largeFile(QStringLiteral("big.bin"))},
                                     loopbackPeer(receiver.port()), items, this);
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);
        QCOMPARE(statusNames(items), QStringList{QStringLiteral("failed")});
        QCOMPARE(items[0]->errorMessage, timedOut);
        QVERIFY(!m_sender->transfers.isSending());
    }

    // A confirmation that comes before a file has gone out does not make it sent: cancelled
    // before that, the file is cancelled, while a file that went out is completed.
    void confirmationsAheadOfTheDataDoNotSurviveACancel() {
        ScriptedReceiver receiver;
        const FileSource big = largeFile(QStringLiteral("big.bin"));
        receiver.onHeader = accepted + confirm(0, 10) + confirm(1, big.size);
        receiver.holdData = true;

        QList<TransferItemPtr> items;
        const auto ended = startSend(m_sender->transfers, {m_files[0], big},
                                     loopbackPeer(receiver.port()), items, this);
        // Waits for the state the test is about: one.txt has gone out and counts as confirmed,
        // big.bin is stuck part way. A cancel before that could catch one.txt unsent.
        QTRY_COMPARE_WITH_TIMEOUT(
            statusNames(items),
            (QStringList{QStringLiteral("completed"), QStringLiteral("inProgress")}), patience);
        m_sender->transfers.cancelCurrentSend();
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);
        QCOMPARE(statusNames(items),
                 (QStringList{QStringLiteral("completed"), QStringLiteral("cancelled")}));
    }

    void refusedWhenNobodyListens() {
        // Listening on port 0 lets the system pick a free port. It is read before close, since
        // serverPort returns 0 once the server has stopped listening.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 closedPort = probe.serverPort();
        probe.close();

        QList<TransferItemPtr> items;
        const auto ended =
            startSend(m_sender->transfers, m_files, loopbackPeer(closedPort), items, this);
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);
        QCOMPARE(statusNames(items),
                 (QStringList{QStringLiteral("failed"), QStringLiteral("failed")}));
        for (const TransferItemPtr &item : items)
            QCOMPARE(item->errorMessage, unavailable);
    }

    // The records stand above all older ones, in the order of the files.
    void recordsStandAtTheFrontInFileOrder() {
        ScriptedReceiver first;
        first.onHeader = QByteArray(1, 0);
        QList<TransferItemPtr> older;
        const auto firstEnded =
            startSend(m_sender->transfers, m_files, loopbackPeer(first.port()), older, this);
        QTRY_VERIFY_WITH_TIMEOUT(*firstEnded, patience);

        ScriptedReceiver second;
        second.onHeader = accepted;
        // Indexes follow the list passed to the send, not m_files: here 0 is two.txt with 5 bytes
        // and 1 is one.txt with 10.
        second.onAllData = confirm(0, 5) + confirm(1, 10);
        QList<TransferItemPtr> newer;
        const QList<FileSource> reversed{m_files[1], m_files[0]};
        const auto secondEnded =
            startSend(m_sender->transfers, reversed, loopbackPeer(second.port()), newer, this);
        // No wait stands between the start and this check, so the new records have to be in the
        // list by the time startSend returns.
        QCOMPARE(m_sender->transfers.transfers(), newer + older);
        QCOMPARE(newer[0]->fileName, QStringLiteral("two.txt"));
        QCOMPARE(newer[1]->fileName, QStringLiteral("one.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(*secondEnded, patience);
        QCOMPARE(statusNames(newer),
                 (QStringList{QStringLiteral("completed"), QStringLiteral("completed")}));
    }
};

QTEST_GUILESS_MAIN(SendScriptedTest)
#include "tst_send_scripted.moc"
