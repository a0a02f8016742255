/*
 * Runs two complete devices in one process, Alice sending and Bob receiving, and compares what
 * both sides report with the files on disk. init() builds and initializes the pair for each test;
 * send() then answers Bob's incoming requests as told and returns Alice's items once the send has
 * ended. Both devices keep their data under one temporary root, which cleanup() empties between
 * tests.
 */
#include "transfer_fixture.h"

#include <QCoroTask>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// Fills whole 32-bit words, so 70000 bytes take 17500 of them. Different seeds keep the contents
// of two files apart.
QByteArray randomBytes(qint64 size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// Stops the whole run on failure, since a test without its input proves nothing. The path is
// returned so that the call can be nested in FileSource::fromPath.
QString writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Hidden and system entries are included so that a leftover partial file would show up too. A
// folder that does not exist gives an empty list.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TransferTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<Device> m_sender;
    std::unique_ptr<Device> m_receiver;

    void startDevices() {
        m_sender = std::make_unique<Device>(m_root.filePath(QStringLiteral("a")));
        m_receiver = std::make_unique<Device>(m_root.filePath(QStringLiteral("b")));
        QCoro::waitFor(m_sender->transfers.initialize(m_sender->self(QStringLiteral("Alice"))));
        QCoro::waitFor(m_receiver->transfers.initialize(m_receiver->self(QStringLiteral("Bob"))));
    }

    // Sends and waits for the send to end; the receiver answers each request as told.
    QList<TransferItemPtr> send(const QList<FileSource> &files, bool accept) {
        // Limits the connection to this call: when it is destroyed on return, the handler goes
        // with it, so a later send() with another answer is not answered twice.
        QObject context;
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, &context,
                [accept](const IncomingRequestPtr &request) { accept ? request->accept() : request->reject(); });
        QList<TransferItemPtr> created;
        // The callback may write to the local list by reference because waitFor does not return
        // before the send has ended.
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
        // The devices go first, as their folders are deleted next. Only the entries of the root
        // are removed, because m_root itself serves every test.
        m_sender.reset();
        m_receiver.reset();
        for (const QString &entry : entries(m_root.path()))
            QDir(m_root.filePath(entry)).removeRecursively();
    }

    void filesArriveByteIdentical() {
        const QString out = m_root.filePath(QStringLiteral("a"));
        // Covers a large file of uneven size, an empty one, a tiny one and a second big.bin whose
        // content differs from the first.
        const QList<QByteArray> contents{randomBytes(5 * 1024 * 1024 + 3, 1), QByteArray(), "hello",
                                         randomBytes(70000, 2)};
        const QStringList names{QStringLiteral("big.bin"), QStringLiteral("empty"),
                                QStringLiteral("Grüße.txt"), QStringLiteral("big.bin")};
        QList<FileSource> files;
        for (int i = 0; i < contents.size(); ++i) {
            // Each source gets a folder of its own, otherwise the second big.bin would overwrite
            // the first before sending.
            QDir().mkpath(out + QStringLiteral("/src%1").arg(i));
            files.append(FileSource::fromPath(
                writeFile(out + QStringLiteral("/src%1/").arg(i) + names[i], contents[i])));
        }

        const QList<TransferItemPtr> sent = send(files, true);
        // The sender finishing does not show that the receiver has, so its files and items are
        // examined only after this wait.
        QTRY_VERIFY(!m_receiver->transfers.isReceiving());

        QCOMPARE(sent.size(), 4);
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i]->fileName, names[i]);
            QCOMPARE(toString(sent[i]->status), toString(TransferStatus::completed));
            QCOMPARE(sent[i]->bytesTransferred, contents[i].size());
        }
        QCOMPARE(m_sender->transfers.transfers().mid(0, 4), sent);

        const QString folder = m_receiver->saveFolder();
        // The order is by character code: the capital G precedes b, and "(" precedes ".", which
        // puts big(1).bin ahead of big.bin.
        QCOMPARE(entries(folder), (QStringList{QStringLiteral("Grüße.txt"), QStringLiteral("big(1).bin"),
                                              QStringLiteral("big.bin"), QStringLiteral("empty")}));
        // The file sent first keeps the plain name and the later one is numbered, so neither
        // overwrites the other.
        QCOMPARE(readFile(folder + QStringLiteral("/big.bin")), contents[0]);
        QCOMPARE(readFile(folder + QStringLiteral("/big(1).bin")), contents[3]);
        QCOMPARE(readFile(folder + QStringLiteral("/Grüße.txt")), contents[2]);

        const QList<TransferItemPtr> received = m_receiver->transfers.transfers();
        QCOMPARE(received.size(), 4);
        QCOMPARE(received.first()->savePath, folder + QStringLiteral("/big(1).bin")); // last file first
        for (const TransferItemPtr &item : received) {
            QCOMPARE(toString(item->status), toString(TransferStatus::completed));
            QCOMPARE(item->peerName, QStringLiteral("Alice"));
            QCOMPARE(toString(item->direction), toString(TransferDirection::receiving));
        }
    }

    void declinedRequestCreatesNothing() {
        const QString path = writeFile(m_root.filePath(QStringLiteral("a/x.txt")), "x");
        const QList<TransferItemPtr> sent = send({FileSource::fromPath(path)}, false);
        // The sender still gets an item for the declined file, marked failed, while the receiver
        // lists none.
        QCOMPARE(toString(sent.first()->status), toString(TransferStatus::failed));
        QCOMPARE(sent.first()->errorMessage, QStringLiteral("Receiver declined the request."));
        QVERIFY(m_receiver->transfers.transfers().isEmpty());
        QVERIFY(entries(m_receiver->saveFolder()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TransferTest)
#include "tst_transfer.moc"
