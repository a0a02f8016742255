// Files between two devices at sizes around the packet size and past 32-bit offsets, a
// sender that leaves without waiting, a cancel while the receiver holds the sender back, and
// a file that changes while it waits to go out.

#include "device_to_device.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace wendrift;
using namespace wendrift::test;

namespace {

const QString generic = QStringLiteral("Transfer failed. Please try again.");
const QByteArray accepted("\x01", 1);
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

} // namespace

class LargeTransfersTest : public DeviceToDevice {
    Q_OBJECT

    // A sparse file of `size` sent from a device of its own to a receiver that takes the
    // header, answers yes and then reads nothing.
    struct HeldBackSend {
        HeldBackSend(LargeTransfersTest &test, qint64 size)
            : path(writeSparseFile(test.m_root.filePath(QStringLiteral("held.bin")), size)),
              sender(test.m_root.filePath(QStringLiteral("a"))) {
            QCoro::waitFor(sender.transfers.initialize(sender.self(QStringLiteral("Alice"))));
            receiver.onHeader = accepted;
            receiver.holdData = true;
            ended = startSend(sender.transfers, {FileSource::fromPath(path)},
                              loopbackPeer(receiver.port()), items, &test);
        }

        // The header is in and the socket buffers on the way have had time to fill.
        bool isHeldBack() {
            if (!QTest::qWaitFor([&] { return receiver.header.has_value(); }, patience))
                return false;
            QTest::qWait(300);
            return !*ended;
        }

        QString path;
        Device sender;
        ScriptedReceiver receiver;
        QList<TransferItemPtr> items;
        std::shared_ptr<bool> ended;
    };

private slots:
    void init() {
        QVERIFY(m_root.isValid());
        startReceiver();
    }
    void cleanup() { resetReceiver(); }

    void filesArriveIdentical_data() {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addRow("around the packet size, in one send")
            << QList<qint64>{0, 1, 64 * KiB - 1, 64 * KiB + 1};
        QTest::addRow("3 GiB, sparse") << QList<qint64>{3 * 1024 * MiB};
    }

    void filesArriveIdentical() {
        QFETCH(QList<qint64>, sizes);
        const QString from = m_root.filePath(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(from));
        QList<FileSource> files;
        for (const qint64 size : sizes) {
            const QString path = from + QStringLiteral("/%1.bin").arg(size);
            if (size > 64 * MiB)
                QVERIFY(!writeSparseFile(path, size).isEmpty());
            else
                writeFile(path, randomBytes(size, quint32(size)));
            files.append(FileSource::fromPath(path));
        }

        const QList<TransferItemPtr> sent = sendAccepted(files);
        QCOMPARE(statusNames(sent), QStringList(sizes.size(), QStringLiteral("completed")));
        QCOMPARE(statusNames(records()), QStringList(sizes.size(), QStringLiteral("completed")));
        for (const FileSource &file : std::as_const(files))
            QVERIFY2(
                sameContent(*file.path, m_receiver->saveFolder() + QLatin1Char('/') + file.name),
                qPrintable(file.name));
    }

    // A sender that writes everything and leaves without waiting for an answer: what it
    // sent is in the receiver's kernel and still arrives, although the answers fail.
    void dataSentBeforeTheSenderLeftArrives() {
        const QByteArray a(5, 'a'), b(3, 'b'), c(4, 'c');
        const auto sender = acceptedSender(
            buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 5},
                                                          {QStringLiteral("b.txt"), 3},
                                                          {QStringLiteral("c.txt"), 10}}));
        QVERIFY(sender);
        sender->send(a + b + c);
        sender->socket.abort();
        QTRY_VERIFY_WITH_TIMEOUT(m_requests.last()->isFinished(), patience);
        QCOMPARE(statusNames(records()), (QStringList{"completed", "completed", "failed"}));
        QCOMPARE(records().at(2)->bytesTransferred, 4);
        QCOMPARE(readFile(m_receiver->saveFolder() + QStringLiteral("/b.txt")), b);
    }

    // A receiver that takes the header and then reads nothing: a cancel ends the waiting
    // send at once.
    void aCancelEndsASendTheReceiverHoldsBack() {
        HeldBackSend send(*this, 256 * MiB);
        QVERIFY(send.isHeldBack());

        send.sender.transfers.cancelCurrentSend();
        QTRY_VERIFY_WITH_TIMEOUT(*send.ended, 2000);
        QCOMPARE(statusNames(send.items), QStringList{QStringLiteral("cancelled")});
        send.receiver.resume();
        QTRY_VERIFY_WITH_TIMEOUT(send.receiver.ended, patience);
        QVERIFY(send.receiver.dataBytes() < 256 * MiB);
    }

    // The file changes on disk while the receiver holds the sender back; once it reads
    // again, the send fails with the generic text.
    void aFileThatChangesWhileSentFails_data() {
        QTest::addColumn<qint64>("newSize");
        QTest::addRow("shrinks ahead of what went out") << 48 * MiB;
        QTest::addRow("shrinks behind what went out") << 1 * MiB;
        QTest::addRow("grows") << 64 * MiB + 1;
    }

    void aFileThatChangesWhileSentFails() {
        QFETCH(qint64, newSize);
        HeldBackSend send(*this, 64 * MiB);
        QVERIFY(send.isHeldBack());
        QVERIFY(QFile::resize(send.path, newSize));
        send.receiver.resume();

        QTRY_VERIFY_WITH_TIMEOUT(*send.ended, patience);
        QCOMPARE(statusNames(send.items), QStringList{QStringLiteral("failed")});
        QCOMPARE(send.items[0]->errorMessage, generic);
        QTRY_VERIFY_WITH_TIMEOUT(send.receiver.ended, patience);
        QVERIFY(send.receiver.dataBytes() < 64 * MiB);
    }
};

QTEST_GUILESS_MAIN(LargeTransfersTest)
#include "tst_large_transfers.moc"
