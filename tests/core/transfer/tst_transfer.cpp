/*
 * Sends files between real transfer services on this machine and checks the records on both sides
 * together with what lands on disk. init gives each test a fresh sender and receiver, which
 * cleanup destroys before clearing their folders. Plain cases go through send, which answers the
 * request and waits for the end; the cancel tests use startSend, since they have to act while the
 * send runs. The sender's end does not mean that the receiver is done, so tests that accept files
 * wait for isReceiving to turn false before they look at its folder.
 */
#include "transfer_fixture.h"
#include "transfer_scripts.h"

#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace wendrift;
using namespace wendrift::test;

namespace {

const QString generic = QStringLiteral("Transfer failed. Please try again.");
const QString senderGone = QStringLiteral("Sender disconnected or cancelled.");

// Zeros for as long as it is read; calls back before every chunk.
class Endless : public ChunkStream {
public:
    explicit Endless(std::function<void()> onChunk) : m_onChunk(std::move(onChunk)) {}
    std::optional<QByteArray> next() override {
        m_onChunk();
        return QByteArray(64 * 1024, 0);
    }

private:
    std::function<void()> m_onChunk;
};

// Gives the first match, or null while the receiver has not made the record yet; cancelOnceFlowing
// counts on the null.
TransferItemPtr recordNamed(const QList<TransferItemPtr> &items, const QString &name) {
    for (const TransferItemPtr &item : items) {
        if (item->fileName == name)
            return item;
    }
    return nullptr;
}

} // namespace

class TransferTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<Device> m_sender;
    std::unique_ptr<Device> m_receiver;

    // Each initialize runs to its end before the next step, so the receiver is listening when a
    // test sends to it.
    void startDevices() {
        m_sender = std::make_unique<Device>(m_root.filePath(QStringLiteral("a")));
        m_receiver = std::make_unique<Device>(m_root.filePath(QStringLiteral("b")));
        QCoro::waitFor(m_sender->transfers.initialize(m_sender->self(QStringLiteral("Alice"))));
        QCoro::waitFor(m_receiver->transfers.initialize(m_receiver->self(QStringLiteral("Bob"))));
    }

    // Sends and waits for the send to end; the receiver answers each request as told.
    QList<TransferItemPtr> send(const QList<FileSource> &files, bool accept) {
        // Ties the handler to this call: when context goes at return, the connection goes too, and
        // a later send with another answer is not answered twice.
        QObject context;
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, &context,
                [accept](const IncomingRequestPtr &request) {
                    accept ? request->accept() : request->reject();
                });
        QList<TransferItemPtr> created;
        // waitFor runs the event loop meanwhile, and the receiver's answer is handled in it. The
        // callback may keep a reference to created because this call does not return before the
        // send has ended.
        QCoro::waitFor(m_sender->transfers.sendFiles(
            files, [&](const QList<TransferItemPtr> &items) { created = items; },
            m_receiver->self(QStringLiteral("Bob"))));
        return created;
    }

private slots:
    void init() {
        QVERIFY(m_root.isValid());
        startDevices();
    }

    void cleanup() {
        m_sender.reset();
        m_receiver.reset();
        for (const QString &entry : entries(m_root.path()))
            QDir(m_root.filePath(entry)).removeRecursively();
    }

    void filesArriveByteIdentical() {
        const QString out = m_root.filePath(QStringLiteral("a"));
        // 5 * 1024 * 1024 + 3 is odd, so no power-of-two chunk size divides it and a short last
        // chunk remains.
        const QList<QByteArray> contents{randomBytes(5 * 1024 * 1024 + 3, 1), QByteArray(), "hello",
                                         randomBytes(70000, 2)};
        // Grüße.txt has 9 characters but 11 bytes in UTF-8, so mixing up the two lengths would
        // show. big.bin comes twice to make the receiver find a free name; its sources therefore
        // need separate folders.
        const QStringList names{QStringLiteral("big.bin"), QStringLiteral("empty"),
                                QStringLiteral("Grüße.txt"), QStringLiteral("big.bin")};
        QList<FileSource> files;
        for (int i = 0; i < contents.size(); ++i) {
            QDir().mkpath(out + QStringLiteral("/src%1").arg(i));
            files.append(FileSource::fromPath(
                writeFile(out + QStringLiteral("/src%1/").arg(i) + names[i], contents[i])));
        }

        const QList<TransferItemPtr> sent = send(files, true);
        QTRY_VERIFY(!m_receiver->transfers.isReceiving());

        QCOMPARE(sent.size(), 4);
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i]->fileName, names[i]);
            QCOMPARE(toString(sent[i]->status), toString(TransferStatus::completed));
            QCOMPARE(sent[i]->bytesTransferred, contents[i].size());
        }
        QCOMPARE(m_sender->transfers.transfers().mid(0, 4), sent);

        const QString folder = m_receiver->saveFolder();
        // The full listing also shows that no partial file is left. Its order goes by character
        // code: G before b, and the parenthesis before the dot.
        QCOMPARE(entries(folder),
                 (QStringList{QStringLiteral("Grüße.txt"), QStringLiteral("big(1).bin"),
                              QStringLiteral("big.bin"), QStringLiteral("empty")}));
        QCOMPARE(readFile(folder + QStringLiteral("/big.bin")), contents[0]);
        QCOMPARE(readFile(folder + QStringLiteral("/big(1).bin")), contents[3]);
        QCOMPARE(readFile(folder + QStringLiteral("/Grüße.txt")), contents[2]);

        const QList<TransferItemPtr> received = m_receiver->transfers.transfers();
        QCOMPARE(received.size(), 4);
        QCOMPARE(received.first()->savePath,
                 folder + QStringLiteral("/big(1).bin")); // last file first
        for (const TransferItemPtr &item : received) {
            QCOMPARE(toString(item->status), toString(TransferStatus::completed));
            QCOMPARE(item->peerName, QStringLiteral("Alice"));
            QCOMPARE(toString(item->direction), toString(TransferDirection::receiving));
        }
    }

    // The sender keeps a failed record of the attempt, while the receiver makes neither record nor
    // file for a request it turned down.
    void declinedRequestCreatesNothing() {
        const QString path = writeFile(m_root.filePath(QStringLiteral("a/x.txt")), "x");
        const QList<TransferItemPtr> sent = send({FileSource::fromPath(path)}, false);
        QCOMPARE(toString(sent.first()->status), toString(TransferStatus::failed));
        QCOMPARE(sent.first()->errorMessage, QStringLiteral("Receiver declined the request."));
        QVERIFY(m_receiver->transfers.transfers().isEmpty());
        QVERIFY(entries(m_receiver->saveFolder()).isEmpty());
    }

    // A file whose length differs from what was announced fails the send; the files after
    // it never receive its extra bytes and the receiver keeps no part of either.
    void fileLengthDiffersFromAnnounced_data() {
        QTest::addColumn<bool>("fromDisk");
        QTest::addColumn<qint64>("actualSize");
        // Against 10240 announced bytes and chunks of 4096, 14000 passes the limit inside the
        // third chunk, as 3 * 4096 = 12288. 10239 leaves the last chunk one byte short, and 4096
        // ends exactly after the first chunk.
        QTest::addRow("stream longer") << false << qint64(14000);
        QTest::addRow("stream one byte short") << false << qint64(10239);
        QTest::addRow("file grew after it was chosen") << true << qint64(14000);
        QTest::addRow("file shrank after it was chosen") << true << qint64(4096);
    }

    void fileLengthDiffersFromAnnounced() {
        QFETCH(bool, fromDisk);
        QFETCH(qint64, actualSize);
        constexpr qint64 announced = 10240;
        constexpr qint64 chunk = 4096;

        Config config = testConfig();
        config.limits.sendChunkBytes = chunk;
        m_sender = std::make_unique<Device>(m_root.filePath(QStringLiteral("a")), config);
        QCoro::waitFor(m_sender->transfers.initialize(m_sender->self(QStringLiteral("Alice"))));

        const QString out = m_root.filePath(QStringLiteral("a"));
        FileSource bad;
        if (fromDisk) {
            const QString path =
                writeFile(out + QStringLiteral("/bad.bin"), randomBytes(announced, 3));
            // The size is taken when the path is chosen, so resizing has to come after fromPath;
            // the announcement then stays at 10240.
            bad = FileSource::fromPath(path);
            QVERIFY(QFile::resize(path, actualSize));
        } else {
            QList<QByteArray> chunks;
            for (qint64 at = 0; at < actualSize; at += chunk)
                chunks.append(QByteArray(std::min(chunk, actualSize - at), 'x'));
            bad = streamedFile(QStringLiteral("bad.bin"), announced, chunks);
        }
        QCOMPARE(bad.size, announced);
        const QList<FileSource> files{
            FileSource::fromPath(writeFile(out + QStringLiteral("/good.txt"), "good")), bad,
            FileSource::fromPath(writeFile(out + QStringLiteral("/next.txt"), "next"))};

        const QList<TransferItemPtr> sent = send(files, true);
        // Leaves good.txt out: whether its confirmation reaches the sender before the connection
        // breaks may depend on timing. The receiver's record below is the firm one.
        QCOMPARE(statusNames(sent.mid(1)),
                 (QStringList{QStringLiteral("failed"), QStringLiteral("failed")}));
        QCOMPARE(sent[1]->errorMessage, generic);
        QCOMPARE(sent[2]->errorMessage, generic);

        QTRY_COMPARE_WITH_TIMEOUT(m_receiver->transfers.transfers().size(), 3, patience);
        QTRY_VERIFY_WITH_TIMEOUT(!m_receiver->transfers.isReceiving(), patience);
        const QList<TransferItemPtr> received = m_receiver->transfers.transfers();
        QCOMPARE(statusNames(received),
                 (QStringList{QStringLiteral("failed"), QStringLiteral("failed"),
                              QStringLiteral("completed")}));
        QCOMPARE(received[1]->errorMessage, senderGone);
        // In the 14000 rows 3760 bytes are over; if they were sent, the first of them would be
        // counted here.
        QCOMPARE(received[0]->bytesTransferred, 0); // next.txt got nothing of bad.bin
        QCOMPARE(entries(m_receiver->saveFolder()), QStringList{QStringLiteral("good.txt")});
        QCOMPARE(readFile(m_receiver->saveFolder() + QStringLiteral("/good.txt")),
                 QByteArray("good"));
    }

    // Cancelling while the third of four files flows: the confirmed files stay completed,
    // the rest are cancelled without a message, and the receiver keeps no partial file.
    void cancelOnTheSenderMidFile() {
        const QString out = m_root.filePath(QStringLiteral("a"));
        QList<TransferItemPtr> sent;
        // Chunks may still be read between posting the cancel and running it; the flag keeps them
        // from posting it again.
        bool cancelled = false;
        // Empty means that the cancel did not run, which the later comparison with false tells
        // apart from a real false.
        std::optional<bool> sendingRightAfterCancel;
        QStringList statusesRightAfterCancel;
        // Asked before each chunk, it returns until the first two files are confirmed and the
        // receiver has some of big.bin; the next chunk asks again. While sent is still empty, mid
        // gives an empty list, which does not match either.
        const auto cancelOnceFlowing = [&] {
            const TransferItemPtr big =
                recordNamed(m_receiver->transfers.transfers(), QStringLiteral("big.bin"));
            if (cancelled || statusNames(sent.mid(0, 2)) != QStringList{"completed", "completed"} ||
                !big || big->bytesTransferred == 0)
                return;
            cancelled = true;
            // Runs the cancel from the event loop instead of inside the stream's next, which is
            // being read for the send that is to end.
            QTimer::singleShot(0, this, [&] {
                m_sender->transfers.cancelCurrentSend();
                // isSending turns false within cancelCurrentSend, while the records still say
                // inProgress and pending; they reach cancelled later, by the time ended is set.
                sendingRightAfterCancel = m_sender->transfers.isSending();
                statusesRightAfterCancel = statusNames(sent);
            });
        };
        // 1 GiB is announced so that big.bin is still flowing when the cancel comes. Its lambda
        // refers to locals of this test, so the test must not leave before ended is set.
        const QList<FileSource> files{
            FileSource::fromPath(writeFile(out + QStringLiteral("/one.txt"), "one")),
            FileSource::fromPath(writeFile(out + QStringLiteral("/two.txt"), "two")),
            FileSource{QStringLiteral("big.bin"), qint64(1) << 30, std::nullopt,
                       [&] { return std::make_unique<Endless>(cancelOnceFlowing); }},
            FileSource::fromPath(writeFile(out + QStringLiteral("/last.txt"), "last"))};

        QObject context;
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, &context,
                [](const IncomingRequestPtr &request) { request->accept(); });
        const auto ended = startSend(m_sender->transfers, files,
                                     m_receiver->self(QStringLiteral("Bob")), sent, this);
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);

        QVERIFY(cancelled);
        QCOMPARE(sendingRightAfterCancel, false);
        QCOMPARE(statusesRightAfterCancel,
                 (QStringList{"completed", "completed", "inProgress", "pending"}));
        QCOMPARE(statusNames(sent),
                 (QStringList{"completed", "completed", "cancelled", "cancelled"}));
        for (const TransferItemPtr &item : sent)
            QVERIFY(!item->errorMessage);

        QTRY_VERIFY_WITH_TIMEOUT(!m_receiver->transfers.isReceiving(), patience);
        const QList<TransferItemPtr> received = m_receiver->transfers.transfers();
        // The receiver saw just the connection end, so its open files are failed, not cancelled.
        // Last file first: last.txt, big.bin, two.txt, one.txt.
        QCOMPARE(statusNames(received),
                 (QStringList{"failed", "failed", "completed", "completed"}));
        QCOMPARE(received[0]->errorMessage, senderGone);
        QCOMPARE(received[1]->errorMessage, senderGone);
        QCOMPARE(entries(m_receiver->saveFolder()), (QStringList{"one.txt", "two.txt"}));
    }

    // Two sends run side by side, each over its own connection; cancelling the one to Bob
    // mid-file leaves the one to Carol running to the end.
    void cancellingOneOfTwoSendsLeavesTheOther() {
        Device carol(m_root.filePath(QStringLiteral("c")));
        QCoro::waitFor(carol.transfers.initialize(carol.self(QStringLiteral("Carol"))));
        QObject context;
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, &context,
                [](const IncomingRequestPtr &request) { request->accept(); });
        // Kept unanswered, which holds Carol's send at pending until the test has checked that the
        // cancel did not touch it.
        IncomingRequestPtr carolsRequest;
        connect(&carol.transfers, &FileTransferService::incomingRequest, &context,
                [&](const IncomingRequestPtr &request) { carolsRequest = request; });

        const QByteArray note = randomBytes(300000, 3);
        const QList<FileSource> files{
            FileSource{QStringLiteral("big.bin"), qint64(1) << 30, std::nullopt,
                       [] { return std::make_unique<Endless>([] {}); }},
            FileSource::fromPath(writeFile(m_root.filePath(QStringLiteral("a/note.txt")), note))};
        const QList<FileSource> noteOnly{files.last()};
        QList<TransferItemPtr> toBob, toCarol;
        const auto bobEnded = startSend(m_sender->transfers, files,
                                        m_receiver->self(QStringLiteral("Bob")), toBob, this);
        const auto carolEnded = startSend(m_sender->transfers, noteOnly,
                                          carol.self(QStringLiteral("Carol")), toCarol, this);

        // Both are under way at once: data flows to Bob while Carol is being asked.
        QTRY_VERIFY_WITH_TIMEOUT(carolsRequest && toBob.first()->bytesTransferred > 0, patience);
        QVERIFY(m_sender->transfers.isSending());
        // One id is enough to name a send: note.txt has not started yet, but big.bin, which is
        // flowing, is cancelled with it.
        m_sender->transfers.cancelSend({toBob.last()->id});
        // Still true because of Carol's send, which is waiting for her answer.
        QVERIFY(m_sender->transfers.isSending());
        QTRY_VERIFY_WITH_TIMEOUT(*bobEnded, patience);
        QCOMPARE(statusNames(toBob), (QStringList{"cancelled", "cancelled"}));
        QCOMPARE(statusNames(toCarol), QStringList{"pending"});
        QVERIFY(!*carolEnded);

        carolsRequest->accept();
        QTRY_VERIFY_WITH_TIMEOUT(*carolEnded, patience);
        QCOMPARE(statusNames(toCarol), QStringList{"completed"});
        QVERIFY(!m_sender->transfers.isSending());
        QTRY_VERIFY_WITH_TIMEOUT(!carol.transfers.isReceiving(), patience);
        QCOMPARE(readFile(carol.saveFolder() + QStringLiteral("/note.txt")), note);
        QTRY_VERIFY_WITH_TIMEOUT(!m_receiver->transfers.isReceiving(), patience);
        // An empty folder shows that the received part of big.bin was removed and that nothing of
        // note.txt was kept.
        QCOMPARE(entries(m_receiver->saveFolder()), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TransferTest)
#include "tst_transfer.moc"
