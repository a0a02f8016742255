// Faults from outside the protocol, made with real files, folders and sockets: a save folder
// that goes away or is exchanged mid-receive, files of the user's and a FIFO under the names
// of files to come, a file that changes on disk while it is sent, and a receiver that has many
// connections opened and dropped against it.

#include "receiver_test.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace wendrift;
using namespace wendrift::test;

namespace {

const QString generic = QStringLiteral("Transfer failed. Please try again.");

// What each open descriptor of this process refers to ("socket:[1234]", "/dev/null", ...).
QStringList openDescriptors() {
    QStringList targets;
    const QDir folder(QStringLiteral("/proc/self/fd"));
    for (const QString &fd :
         folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        targets.append(QFile::symLinkTarget(folder.filePath(fd)));
    targets.sort();
    return targets;
}

int openSockets() {
    const QStringList targets = openDescriptors();
    return int(std::count_if(targets.cbegin(), targets.cend(), [](const QString &target) {
        return target.contains(QStringLiteral("socket:["));
    }));
}

// Heap bytes handed out and not yet freed, mapped blocks included.
qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// A file read from disk whose length on disk is changed just before a given read.
class ChangesBeforeRead : public ChunkStream {
public:
    ChangesBeforeRead(std::unique_ptr<ChunkStream> file, int read, std::function<void()> change)
        : m_file(std::move(file)), m_changeAt(read), m_change(std::move(change)) {}

    std::optional<QByteArray> next() override {
        if (m_reads++ == m_changeAt)
            m_change();
        return m_file->next();
    }

private:
    std::unique_ptr<ChunkStream> m_file;
    int m_reads = 0;
    int m_changeAt;
    std::function<void()> m_change;
};

enum class FolderChange { removed, madeAgain, replacedByLink };

} // namespace

Q_DECLARE_METATYPE(FolderChange)

class FaultsTest : public ReceiverTest {
    Q_OBJECT

    // One small file sent from a raw sender arrives whole.
    void verifyAReceiveStillWorks() {
        const QByteArray content = randomBytes(20000, 99);
        const auto sender = acceptedSender(
            buildTransferHeader(QStringLiteral("Carol"), {{QStringLiteral("after.bin"), 20000}}));
        QVERIFY(sender);
        sender->send(content);
        QTRY_COMPARE_WITH_TIMEOUT(withStatus(sender->packets(), PacketStatus::fileComplete),
                                  (QList<Packet>{{0, 20000, PacketStatus::fileComplete}}),
                                  patience);
        QTRY_VERIFY_WITH_TIMEOUT(m_requests.last()->isFinished(), patience);
        QCOMPARE(readFile(m_receiver->saveFolder() + QStringLiteral("/after.bin")), content);
    }

private slots:
    void init() {
        QVERIFY(m_root.isValid());
        m_requests.clear();
    }

    void cleanup() { resetReceiver(); }

    // The save folder goes away while the first of two files is being written. Both files
    // fail and say why, the sender hears of each, nothing is written anywhere else, and the
    // folder is not made again behind the user's back.
    void saveFolderGoesAwayMidReceive_data() {
        QTest::addColumn<FolderChange>("change");
        QTest::addRow("removed") << FolderChange::removed;
        QTest::addRow("removed and made again empty") << FolderChange::madeAgain;
        QTest::addRow("replaced by a link to a folder holding the same names")
            << FolderChange::replacedByLink;
    }

    void saveFolderGoesAwayMidReceive() {
        QFETCH(FolderChange, change);
        startReceiver();
        const QString folder = m_receiver->saveFolder();
        const QString elsewhere = m_root.filePath(QStringLiteral("elsewhere"));
        const QByteArray first = randomBytes(64 * 1024, 1);
        const QByteArray second = randomBytes(64 * 1024, 2);
        const auto sender = acceptedSender(buildTransferHeader(
            QStringLiteral("Alice"),
            {{QStringLiteral("a.bin"), first.size()}, {QStringLiteral("b.bin"), second.size()}}));
        QVERIFY(sender);
        sender->send(first.left(16 * 1024));
        QTRY_COMPARE_WITH_TIMEOUT(records().at(0)->bytesTransferred, 16 * 1024, patience);

        QVERIFY(QDir(folder).removeRecursively());
        if (change == FolderChange::madeAgain) {
            QVERIFY(QDir().mkpath(folder));
        } else if (change == FolderChange::replacedByLink) {
            QVERIFY(QDir().mkpath(elsewhere));
            writeFile(elsewhere + QStringLiteral("/a.bin"), "not ours: a");
            writeFile(elsewhere + QStringLiteral("/b.bin"), "not ours: b");
            QVERIFY(QFile::link(elsewhere, folder));
        }
        sender->send(first.mid(16 * 1024) + second);
        QTRY_VERIFY_WITH_TIMEOUT(sender->isClosed() && m_requests.first()->isFinished(), patience);

        // Nothing written, deleted or made outside the save folder, and the folder not made again.
        QStringList expected{QStringLiteral("b/preferences.json")};
        switch (change) {
        case FolderChange::removed:
            QVERIFY(!QFileInfo::exists(folder));
            break;
        case FolderChange::madeAgain:
            QCOMPARE(entries(folder), QStringList());
            break;
        case FolderChange::replacedByLink:
            QCOMPARE(readFile(elsewhere + QStringLiteral("/a.bin")), QByteArray("not ours: a"));
            QCOMPARE(readFile(elsewhere + QStringLiteral("/b.bin")), QByteArray("not ours: b"));
            expected += {QStringLiteral("elsewhere/a.bin"), QStringLiteral("elsewhere/b.bin")};
            break;
        }
        expected.sort();
        QCOMPARE(filesUnder(m_root.path()), expected);

        const QList<Packet> packets = sender->packets();
        QCOMPARE(withStatus(packets, PacketStatus::fileComplete), QList<Packet>());
        const QList<Packet> failures = withStatus(packets, PacketStatus::receiverFailed);
        QCOMPARE(failures.size(), 2);
        QCOMPARE(failures[0].index, 0U);
        QCOMPARE(failures[1].index, 1U);
        QCOMPARE(statusNames(records()), (QStringList{"failed", "failed"}));
        // The receiving user learns what to mend.
        for (const TransferItemPtr &record : records())
            QCOMPARE(record->errorMessage,
                     QStringLiteral("The save folder is no longer available."));
    }

    // While the first file arrives, the user writes a file under the second file's name. The
    // user's file is never written into, replaced nor deleted: a sender that leaves leaves
    // nothing, one that goes on has its file saved under the next free name.
    void aUsersFileIsNeverTouched_data() {
        QTest::addColumn<bool>("senderGoesOn");
        QTest::addRow("the sender leaves") << false;
        QTest::addRow("the sender goes on") << true;
    }

    void aUsersFileIsNeverTouched() {
        QFETCH(bool, senderGoesOn);
        startReceiver();
        const QString folder = m_receiver->saveFolder();
        const QByteArray movie = randomBytes(256 * 1024, 3);
        const QByteArray notes = "peer's note";
        const auto sender = acceptedSender(buildTransferHeader(
            QStringLiteral("Alice"), {{QStringLiteral("movie.mkv"), movie.size()},
                                      {QStringLiteral("notes.txt"), notes.size()}}));
        QVERIFY(sender);
        sender->send(movie.left(16 * 1024));
        QTRY_COMPARE_WITH_TIMEOUT(records().at(0)->bytesTransferred, 16 * 1024, patience);

        const QByteArray mine = "MY OWN NOTES, longer than the peer's\n";
        writeFile(folder + QStringLiteral("/notes.txt"), mine);
        if (senderGoesOn)
            sender->send(movie.mid(16 * 1024) + notes);
        else
            sender->socket.abort();
        QTRY_VERIFY_WITH_TIMEOUT(m_requests.first()->isFinished(), patience);

        QCOMPARE(readFile(folder + QStringLiteral("/notes.txt")), mine);
        if (senderGoesOn) {
            QCOMPARE(statusNames(records()), (QStringList{"completed", "completed"}));
            QCOMPARE(records().at(1)->savePath, folder + QStringLiteral("/notes(1).txt"));
            QCOMPARE(readFile(folder + QStringLiteral("/notes(1).txt")), notes);
            QCOMPARE(readFile(folder + QStringLiteral("/movie.mkv")), movie);
            QCOMPARE(entries(folder), (QStringList{"movie.mkv", "notes(1).txt", "notes.txt"}));
        } else {
            QCOMPARE(statusNames(records()), (QStringList{"failed", "failed"}));
            QCOMPARE(entries(folder), QStringList{"notes.txt"});
        }
    }

    // While a request of many files ends unfinished, another process keeps exchanging the save
    // folder with a link to a folder that holds files of the same names. Not one of those
    // files goes, and nothing of the request is left in either folder.
    void aSaveFolderExchangedWhileTheReceiveEndsTouchesNothingElse() {
        startReceiver();
        const QString folder = m_receiver->saveFolder();
        const QString valuable = m_root.filePath(QStringLiteral("valuable"));
        const QString link = m_root.filePath(QStringLiteral("b/link"));
        QVERIFY(QDir().mkpath(valuable));
        QVERIFY(QFile::link(valuable, link));
        constexpr int count = 1000;
        QList<FileEntry> files{{QStringLiteral("big.bin"), 4 * 1024 * 1024}};
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("doc%1.txt").arg(i, 4, 10, QLatin1Char('0'));
            writeFile(valuable + QLatin1Char('/') + name, name.toUtf8());
            files.append({name, 1});
        }
        const auto sender = acceptedSender(buildTransferHeader(QStringLiteral("Mallory"), files));
        QVERIFY(sender);
        sender->send(QByteArray(64 * 1024, 'x'));
        QTRY_COMPARE_WITH_TIMEOUT(records().at(0)->bytesTransferred, 64 * 1024, patience);

        std::atomic<bool> stop{false};
        std::atomic<int> exchanges{0};
        std::thread exchanger([&] {
            const QByteArray a = QFile::encodeName(folder);
            const QByteArray b = QFile::encodeName(link);
            while (!stop)
                if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(),
                                RENAME_EXCHANGE) == 0)
                    ++exchanges;
        });
        const auto joined = qScopeGuard([&] {
            stop = true;
            if (exchanger.joinable())
                exchanger.join();
        });
        sender->socket.abort();
        QTRY_VERIFY_WITH_TIMEOUT(m_requests.first()->isFinished(), patience);
        stop = true;
        exchanger.join();
        if (exchanges % 2 == 1)
            QVERIFY(::renameat2(AT_FDCWD, QFile::encodeName(folder).constData(), AT_FDCWD,
                                QFile::encodeName(link).constData(), RENAME_EXCHANGE) == 0);

        QCOMPARE(entries(valuable).size(), count);
        for (int i = 0; i < count; i += 97) {
            const QString name = QStringLiteral("doc%1.txt").arg(i, 4, 10, QLatin1Char('0'));
            QCOMPARE(readFile(valuable + QLatin1Char('/') + name), name.toUtf8());
        }
        QCOMPARE(entries(folder), QStringList());
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // A FIFO made under the name of a file still to come neither stalls the receive nor is
    // written to: the file arrives under the next free name.
    void aFifoUnderAComingNameIsLeftAlone() {
        startReceiver();
        const QString folder = m_receiver->saveFolder();
        const QString fifo = folder + QStringLiteral("/b.txt");
        const QByteArray first = randomBytes(64 * 1024, 4);
        const auto sender = acceptedSender(
            buildTransferHeader(QStringLiteral("Alice"), {{QStringLiteral("a.bin"), first.size()},
                                                          {QStringLiteral("b.txt"), 5}}));
        QVERIFY(sender);
        sender->send(first.left(16 * 1024));
        QTRY_COMPARE_WITH_TIMEOUT(records().at(0)->bytesTransferred, 16 * 1024, patience);
        QFile::remove(fifo); // whatever stands under the name gives way to the FIFO
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        // Should a writer wait to open the FIFO, a reader lets it go when the test ends.
        const auto unblock = qScopeGuard([&] {
            const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
            QTest::qWait(100);
            if (reader >= 0)
                ::close(reader);
        });
        sender->send(first.mid(16 * 1024) + "fifth");

        QTRY_VERIFY_WITH_TIMEOUT(m_requests.first()->isFinished(), patience);
        QCOMPARE(statusNames(records()), (QStringList{"completed", "completed"}));
        QCOMPARE(readFile(folder + QStringLiteral("/b(1).txt")), QByteArray("fifth"));
        struct stat info {};
        QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    }

    // A file whose length on disk changes between two of the sender's reads fails the send
    // with the generic text. The receiver keeps none of it, and the file after it gets none
    // of its bytes; a later send of that file arrives unchanged.
    void fileChangesOnDiskWhileSent_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("changeBeforeRead");
        QTest::addColumn<qint64>("newSize");
        constexpr qint64 chunk = 4096;
        QTest::addRow("shrinks ahead of the reading") << 10 * chunk + 100 << 2 << 5 * chunk + 7;
        QTest::addRow("shrinks to where the reading stands") << 10 * chunk + 100 << 2 << 2 * chunk;
        QTest::addRow("grows while read") << 10 * chunk + 100 << 2 << 10 * chunk + 1100;
        QTest::addRow("grows once every announced byte was read")
            << 10 * chunk + 100 << 11 << 10 * chunk + 1100;
        QTest::addRow("grows, its size a whole number of chunks") << 8 * chunk << 2 << 9 * chunk;
    }

    void fileChangesOnDiskWhileSent() {
        QFETCH(qint64, size);
        QFETCH(int, changeBeforeRead);
        QFETCH(qint64, newSize);
        Config config = testConfig();
        config.limits.sendChunkBytes = 4096;
        Device sender(m_root.filePath(QStringLiteral("a")), config);
        QCoro::waitFor(sender.transfers.initialize(sender.self(QStringLiteral("Alice"))));
        startReceiver();
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, this,
                [](const IncomingRequestPtr &request) { request->accept(); });

        const QString out = m_root.filePath(QStringLiteral("a"));
        const QString path = writeFile(out + QStringLiteral("/changing.bin"), randomBytes(size, 3));
        const QByteArray nextContent = randomBytes(3000, 4);
        const FileSource next =
            FileSource::fromPath(writeFile(out + QStringLiteral("/next.bin"), nextContent));
        bool changed = false;
        FileSource changing = FileSource::fromPath(path);
        changing.streamFactory = [&] {
            return std::make_unique<ChangesBeforeRead>(
                FileSource::fromPath(path).openRead(config.limits.sendChunkBytes), changeBeforeRead,
                [&] { changed = QFile::resize(path, newSize); });
        };

        QList<TransferItemPtr> sent;
        QCoro::waitFor(sender.transfers.sendFiles(
            {changing, next}, [&](const QList<TransferItemPtr> &items) { sent = items; },
            m_receiver->self(QStringLiteral("Bob"))));
        QVERIFY(changed);
        QCOMPARE(statusNames(sent), (QStringList{"failed", "failed"}));
        QCOMPARE(sent[0]->errorMessage, generic);
        QCOMPARE(sent[1]->errorMessage, generic);

        QTRY_VERIFY_WITH_TIMEOUT(!m_requests.isEmpty() && m_requests.first()->isFinished(),
                                 patience);
        const QList<TransferItemPtr> received = records();
        QCOMPARE(statusNames(received), (QStringList{"failed", "failed"}));
        QCOMPARE(received[1]->bytesTransferred, 0);
        QCOMPARE(entries(m_receiver->saveFolder()), QStringList());

        QCoro::waitFor(sender.transfers.sendFiles(
            {next}, [&](const QList<TransferItemPtr> &items) { sent = items; },
            m_receiver->self(QStringLiteral("Bob"))));
        QCOMPARE(statusNames(sent), QStringList{"completed"});
        QCOMPARE(entries(m_receiver->saveFolder()), QStringList{"next.bin"});
        QCOMPARE(readFile(m_receiver->saveFolder() + QStringLiteral("/next.bin")), nextContent);
    }

    // Connections opened and dropped against the receiver, a batch at a time so that none is
    // turned away at the per-address cap, cost nothing lasting: every descriptor is closed,
    // every request they raised ends, the heap is back where it was, and the receiver goes
    // on to take a file.
    void droppedConnectionsLeaveNothingBehind_data() {
        const QByteArray header =
            buildTransferHeader(QStringLiteral("Mallory"),
                                {{QStringLiteral("x.bin"), 1000}, {QStringLiteral("y.bin"), 5}});
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("untilRequested");
        QTest::addRow("right after connecting") << 1000 << QByteArray() << false;
        QTest::addRow("in the middle of the header")
            << 1000 << header.left(header.size() / 2) << false;
        QTest::addRow("while the request waits for its answer") << 1000 << header << true;
    }

    void droppedConnectionsLeaveNothingBehind() {
        QFETCH(int, count);
        QFETCH(QByteArray, sent);
        QFETCH(bool, untilRequested);
        Config config = testConfig();
        // Only the drops end these connections.
        config.timings.headerTimeout = 120s;
        config.timings.decisionTimeout = 120s;
        // Every ended connection announces this device again; its timers should not outlive
        // the round that set them.
        config.timings.burstDelays.fill(1ms);
        startReceiver(config);
        const int batch = config.limits.maxPendingPerAddress;
        // One diagnostic line per dropped connection is expected; thousands are no help.
        QLoggingCategory::setFilterRules(
            QStringLiteral("wendrift.*.warning=false\nwendrift.*.info=false"));
        const auto restoreLogging = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });

        const int sockets = openSockets();
        const auto dropBatch = [&]() -> bool {
            const qsizetype raised = m_requests.size() + batch;
            std::vector<std::unique_ptr<ScriptedSender>> senders;
            for (int i = 0; i < batch; ++i)
                senders.push_back(
                    std::make_unique<ScriptedSender>(m_receiver->transfers.serverPort()));
            const auto connected = [&] {
                return std::all_of(senders.cbegin(), senders.cend(), [](const auto &sender) {
                    return sender->socket.state() == QAbstractSocket::ConnectedState;
                });
            };
            if (!QTest::qWaitFor(connected, patience))
                return false;
            for (const auto &sender : senders)
                sender->send(sent);
            if (untilRequested &&
                !QTest::qWaitFor([&] { return m_requests.size() == raised; }, patience))
                return false;
            for (const auto &sender : senders)
                sender->socket.abort();
            senders.clear();
            return QTest::qWaitFor([&] { return openSockets() == sockets; }, patience);
        };

        // The first rounds make what stays for the life of the process: caches, pools, the
        // descriptors of helper threads.
        for (int round = 0; round < 32; ++round)
            QVERIFY(dropBatch());
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(m_requests.cbegin(), m_requests.cend(),
                                             [](const auto &r) { return r->isFinished(); }),
                                 patience);
        m_requests.clear();
        const qsizetype descriptors = openDescriptors().size();
        // The beacon timers of the last round fire first; any still due only raise the mark.
        QTest::qWait(50);
        const qint64 heap = heapInUse();

        int dropped = 0;
        for (; dropped < count; dropped += batch)
            QVERIFY2(dropBatch(), qPrintable(QStringLiteral("after %1 connections").arg(dropped)));
        if (untilRequested)
            QCOMPARE(m_requests.size(), dropped);
        for (const IncomingRequestPtr &request : std::as_const(m_requests))
            QTRY_VERIFY_WITH_TIMEOUT(request->isGone() && request->isFinished(), patience);
        m_requests.clear();
        QVERIFY(m_receiver->transfers.transfers().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(openDescriptors().size(), descriptors, patience);

        // The allocator's own bookkeeping drifts by a few tens of bytes per connection; a lost
        // socket, request or coroutine frame is hundreds or more.
        const qint64 tolerance = qint64(dropped) * 128;
        QTRY_VERIFY2_WITH_TIMEOUT(
            heapInUse() - heap < tolerance,
            qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(heapInUse() - heap)),
            patience);
        verifyAReceiveStillWorks();
    }
};

QTEST_GUILESS_MAIN(FaultsTest)
#include "tst_faults.moc"
