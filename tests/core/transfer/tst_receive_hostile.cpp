// The receiver against senders that announce or send what no honest sender would.
// Whatever they do, the connection ends or the transfer fails cleanly, nothing lands
// outside the save folder, no partial file stays and memory stays bounded.

#include "receiver_test.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <sys/resource.h>

using namespace std::chrono_literals;
using namespace wendrift;
using namespace wendrift::test;

namespace {

// Compared letter for letter with a failed item's errorMessage below, so rewording either reason
// in the receiver breaks these tests.
const QString senderGone = QStringLiteral("Sender disconnected or cancelled.");
const QString unusableName = QStringLiteral("The file name cannot be used on this device.");

// On Linux ru_maxrss counts KiB, hence the factor. It is a high-water mark that does not fall when
// memory is freed, so the difference of two readings shows growth beyond the earlier peak and not
// current use.
qint64 peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

// A test picks its limits and time-outs, starts the receiver with them, then plays the remote side
// through ScriptedSender. Results are read from three places: the requests raised, the transfer
// records and the files on disk. Where the sender's view matters, the packets it got back are
// compared too.
class ReceiveHostileTest : public ReceiverTest {
    Q_OBJECT

    // Requests are accepted at once; refusals must come from the receiver itself.
    void startAccepting(const Config &config) {
        // The receiver has to exist before the signal can be connected, and the connection has to
        // be in place before a sender writes its header, or the request would be left without an
        // answer.
        startReceiver(config);
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, this,
                [](const IncomingRequestPtr &request) { request->accept(); });
    }

    // A header time-out far beyond any wait here, so that a closed connection shows the
    // receiver refused at once.
    static Config patientConfig() {
        Config config = testConfig();
        config.timings.headerTimeout = 120s;
        return config;
    }

    // True for an empty list as well. Where no request is expected this says nothing by itself, so
    // the waits pair it with the sender's connection being closed or with a check that a request
    // came in.
    bool requestsFinished() const {
        return std::all_of(m_requests.begin(), m_requests.end(),
                           [](const IncomingRequestPtr &request) { return request->isFinished(); });
    }

private slots:
    // The receiver is not started here because its configuration differs between tests. The list
    // is emptied because requestsFinished() and the request counts look at its whole content, so
    // an entry from an earlier row would distort both.
    void init() {
        QVERIFY(m_root.isValid());
        m_requests.clear();
    }

    void cleanup() { resetReceiver(); }

    // First in this file, so the process's peak memory so far is its start-up.
    void memoryDoesNotFollowTheAnnouncedSize() {
        startAccepting(patientConfig());
        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        // Read once the receiver runs and the sender is connected, so that their set-up cost is
        // not counted as growth.
        const qint64 before = peakResidentBytes();

        // 64 MiB really pass while the header announces 2^40 bytes, 1 TiB. A receiver that
        // reserved the announced size, or kept what it received in memory, would exceed the growth
        // limit of 64 / 4 = 16 MiB checked at the end.
        constexpr qint64 streamed = 64 * 1024 * 1024;
        sender.send(buildTransferHeader(QStringLiteral("Alice"),
                                        {{QStringLiteral("huge.bin"), qint64(1) << 40}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, patience);
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), char(1), patience);
        QVERIFY(sender.streamZeros(streamed));
        // Waiting for the full count before disconnecting makes sure that the whole stream has
        // gone through the receiver, so the second memory reading covers it.
        QTRY_COMPARE_WITH_TIMEOUT(records().first()->bytesTransferred, streamed, patience);
        sender.socket.disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(requestsFinished(), patience);

        QCOMPARE(statusNames(records()), QStringList{"failed"});
        QVERIFY(entries(m_receiver->saveFolder()).isEmpty());
        const qint64 growth = peakResidentBytes() - before;
        qInfo("peak memory grew by %lld KiB while %lld MiB passed", growth / 1024, streamed >> 20);
#if defined(__SANITIZE_ADDRESS__)
        qInfo("not bounded here: the address sanitizer keeps freed buffers in quarantine");
#else
        QVERIFY2(growth < streamed / 4, qPrintable(QStringLiteral("grew by %1 bytes").arg(growth)));
#endif
    }

    // Each row gives the raw bytes to send, whether the sender leaves once it hears yes, the
    // header time-out, whether a request may come up at all, the names expected in the save
    // folder, and the record statuses in announced order. Rows with a patient time-out prove that
    // the refusal comes from the content, as the test would give up waiting long before 120 s.
    void hostileHeaders_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("leaveWhenAccepted");
        QTest::addColumn<int>("headerTimeoutMs");
        QTest::addColumn<bool>("requestRaised");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("statuses");

        const int patientMs = 120000;
        const QStringList completed{"completed"};
        const QStringList none;
        const QStringList failed{"failed"};
        const auto one = [](const QByteArray &name, qint64 size) {
            return rawHeader("Mallory", {{name, size}});
        };
        // Every file fails, also the usable ones around the unusable name.
        const auto between = [](const QByteArray &name) {
            return rawHeader("Mallory", {{"a.txt", 3}, {name, 3}, {"c.txt", 3}}) + "abcabcabc";
        };
        const QStringList threeFailed{"failed", "failed", "failed"};

        // A path is cut down to its last component: "../x", "/etc/x" and "a/b/../../x" are all
        // saved as plain "x" and complete.
        QTest::addRow("parent folder") << one("../x", 3) + "abc" << false << patientMs << true
                                       << QStringList{"x"} << completed;
        QTest::addRow("absolute path") << one("/etc/x", 3) + "abc" << false << patientMs << true
                                       << QStringList{"x"} << completed;
        QTest::addRow("climbing path") << one("a/b/../../x", 3) + "abc" << false << patientMs
                                       << true << QStringList{"x"} << completed;
        // With nothing usable left after the cut, the request is still raised and recorded, but
        // the file fails and nothing is saved.
        QTest::addRow("single dot")
            << one(".", 3) + "abc" << false << patientMs << true << none << failed;
        QTest::addRow("two dots") << one("..", 3) + "abc" << false << patientMs << true << none
                                  << failed;
        QTest::addRow("empty name")
            << one("", 3) + "abc" << false << patientMs << true << none << failed;
        QTest::addRow("usable name, then two dots")
            << rawHeader("Mallory", {{"ok.txt", 3}, {"..", 3}}) + "abcabc" << false << patientMs
            << true << none << QStringList{"failed", "failed"};
        QTest::addRow("empty name between usable ones")
            << between("") << false << patientMs << true << none << threeFailed;
        QTest::addRow("single dot between usable ones")
            << between(".") << false << patientMs << true << none << threeFailed;
        QTest::addRow("two dots between usable ones")
            << between("..") << false << patientMs << true << none << threeFailed;
        // The part behind the last slash is empty here, as it is for "x/" below, so both count as
        // an empty name.
        QTest::addRow("slash between usable ones")
            << between("/") << false << patientMs << true << none << threeFailed;
        QTest::addRow("folder name between usable ones")
            << between("x/") << false << patientMs << true << none << threeFailed;
        // The letter takes two bytes in UTF-8, so the name has 200 * 2 + 4 = 404 bytes. Shortening
        // keeps the extension and whole characters: 125 * 2 + 4 = 254 bytes fit into 255, while
        // one more letter would make 256.
        QTest::addRow("name over 255 bytes")
            << one(QByteArray("\xc3\xa9").repeated(200) + ".txt", 3) + "abc" << false << patientMs
            << true << QStringList{QString(125, QChar(0xe9)) + ".txt"} << completed;
        // Five control characters, DEL among them, each become one underscore, and the printable
        // "[2J" stays. The escapes are octal because a hexadecimal one would swallow the "b" that
        // follows the first.
        QTest::addRow("control characters")
            << one("a\001b\tc\nd\033[2J\177.txt", 3) + "abc" << false << patientMs << true
            << QStringList{"a_b_c_d_[2J_.txt"} << completed;
        // The second file must not overwrite the first: it gets "(1)" before the extension, and
        // both complete.
        QTest::addRow("same name twice")
            << rawHeader("Mallory", {{"a.txt", 1}, {"a.txt", 1}}) + "xy" << false << patientMs
            << true << QStringList{"a(1).txt", "a.txt"} << QStringList{"completed", "completed"};
        // The explicit length of 6 keeps the bytes behind the NUL, where a plain literal would end
        // after "x". From here on, most rows break the header itself, so no request is raised and
        // no record is made.
        QTest::addRow("NUL in a name")
            << one(QByteArray("x\0.txt", 6), 3) << false << patientMs << false << none << none;
        QTest::addRow("invalid UTF-8 in the sender name")
            << rawHeader("\xff\xfe", {{"x", 1}}) << false << patientMs << false << none << none;
        // 0xc3 opens a two-byte sequence that the name ends without completing.
        QTest::addRow("invalid UTF-8 in a name")
            << one("x\xc3", 3) << false << patientMs << false << none << none;
        // Each size is valid alone, but the first two already add up to 2^63, one more than a
        // signed 64-bit integer holds. The total must therefore be checked for overflow while it
        // is summed.
        QTest::addRow("sizes adding up past 2^63 - 1")
            << rawHeader("Mallory", {{"a", qint64(1) << 62}, {"b", qint64(1) << 62}, {"c", 3}})
            << false << patientMs << false << none << none;
        QTest::addRow("negative size")
            << one("x", -1) << false << patientMs << false << none << none;
        // The announced name never follows, so a receiver that simply waited for it would sit
        // until the header time-out. The length has to be refused as soon as it is read.
        QTest::addRow("huge name length") << u32(1) + "M" + u32(1) + u32(0x7fffffffU) << false
                                          << patientMs << false << none << none;
        QTest::addRow("huge file count")
            << u32(1) + "M" + u32(0xffffffffU) << false << patientMs << false << none << none;
        // The names alone take 2000 * 36 bytes plus 6,890 digits, 78,890 bytes in total, which is
        // past the 65,536 that the test sets as header limit.
        QList<QPair<QByteArray, qint64>> many;
        for (int i = 0; i < 2000; ++i)
            many.append({QByteArray("file-%1-with-a-name-of-some-length.bin")
                             .replace("%1", QByteArray::number(i)),
                         1});
        QTest::addRow("header over the size limit")
            << rawHeader("Mallory", many) << false << patientMs << false << none << none;
        // Nothing is wrong with the 12 bytes sent, so the time-out is what must end this
        // connection, and it is short to keep the row quick.
        QTest::addRow("header never completes")
            << one("x.txt", 3).left(12) << false << 300 << false << none << none;
        // 2^62 still fits the signed range, so the request is raised and accepted. The file fails
        // because the sender leaves after three bytes.
        QTest::addRow("2^62 bytes announced, a few sent")
            << one("big.bin", qint64(1) << 62) + "abc" << true << patientMs << true << none
            << QStringList{"failed"};
    }

    void hostileHeaders() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, leaveWhenAccepted);
        QFETCH(int, headerTimeoutMs);
        QFETCH(bool, requestRaised);
        QFETCH(QStringList, saved);
        QFETCH(QStringList, statuses);

        Config config = testConfig();
        config.timings.headerTimeout = std::chrono::milliseconds{headerTimeoutMs};
        config.limits.maxHeaderBytes = 64 * 1024;
        startAccepting(config);
        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        sender.send(bytes);
        // Leaving before the answer could end the connection with the request still undecided,
        // which is a different case from a transfer broken off.
        if (leaveWhenAccepted) {
            QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), char(1), patience);
            sender.socket.disconnectFromHost();
        }

        // Both parts are needed: a refused header leaves no request to wait for, and a sender that
        // disconnects by itself is closed before the receiver has finished its side.
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed() && requestsFinished(), patience);
        QTRY_VERIFY_WITH_TIMEOUT(!m_receiver->transfers.isReceiving(), patience);
        QCOMPARE(m_requests.size(), requestRaised ? 1 : 0);
        QCOMPARE(statusNames(records()), statuses);

        saved.sort();
        QCOMPARE(entries(m_receiver->saveFolder()), saved);
        // The whole test root is listed, not just the save folder. A "../x" taken literally would
        // show up as "b/x", and a leftover partial file would be an extra entry too.
        QStringList expectedFiles{QStringLiteral("b/preferences.json")};
        for (const QString &name : std::as_const(saved))
            expectedFiles.append(QStringLiteral("b/received/") + name);
        expectedFiles.sort();
        QCOMPARE(filesUnder(m_root.path()), expectedFiles);
        const QList<TransferItemPtr> items = records();
        for (const TransferItemPtr &item : items) {
            if (item->status == TransferStatus::completed)
                QCOMPARE(QFileInfo(*item->savePath).size(), item->fileSize);
        }

        // An accepted request has a record for every announced file, reported in announced
        // order, and the history keeps each of them.
        QStringList ids;
        for (const TransferItemPtr &item : items)
            ids.append(item->id);
        if (requestRaised) {
            QCOMPARE(items.size(), m_requests.first()->files.size());
            QVERIFY(m_requests.first()->transferIds());
            QCOMPARE(*m_requests.first()->transferIds(), ids);
        }
        // The history is stored newest first, so prepending while reading restores the announced
        // order: c, b, a becomes a, b, c. A missing history counts as empty, which matches the
        // rows without a request.
        QStringList historyIds;
        for (const QString &text :
             m_receiver->store.textList(PreferenceKeys::transferHistory).value_or(QStringList()))
            historyIds.prepend(QJsonDocument::fromJson(text.toUtf8())
                                   .object()
                                   .value(QStringLiteral("id"))
                                   .toString());
        QCOMPARE(historyIds, ids);

        // A name no file can have fails with a reason of its own; the other files of a
        // failed receive with the general one.
        for (const TransferItemPtr &item : items) {
            // Applies the same cut to the last component as the saved names show: "../x" gives
            // "x", while "/" and "x/" give an empty string. In the rows with an unusable name in
            // the middle, that file gets its own reason and "a.txt" and "c.txt" get the general
            // one.
            const QString bareName = item->fileName.section(QLatin1Char('/'), -1);
            if (bareName.isEmpty() || bareName == "." || bareName == "..") {
                QCOMPARE(toString(item->status), QStringLiteral("failed"));
                QVERIFY(!item->savePath);
                QCOMPARE(item->errorMessage, unusableName);
            } else if (item->status == TransferStatus::failed) {
                QCOMPARE(item->errorMessage, senderGone);
            }
        }

        // A receive that fails on this side tells the sender of each unfinished file; a
        // sender that left has no one to hear it.
        if (!leaveWhenAccepted) {
            // A packet holds the file's index, the bytes received for it and the status. Completed
            // files are left out, so rows that complete, and rows without a request, expect an
            // empty list.
            QList<Packet> failures;
            for (int i = 0; i < items.size(); ++i) {
                if (items[i]->status != TransferStatus::completed)
                    failures.append(
                        {quint32(i), items[i]->bytesTransferred, PacketStatus::receiverFailed});
            }
            QCOMPARE(withStatus(sender.packets(), PacketStatus::receiverFailed), failures);
        }
    }

    // A sender that goes quiet in the middle of a file, connection open, is given up after
    // the stall limit: the partial file goes and the sender hears of the failure.
    void aSenderThatGoesQuietIsGivenUp() {
        // With the header time-out at 120 s, the 500 ms stall limit is what can end this transfer
        // within the wait. The sender stops after 1,000 bytes of 1 MiB, and the failure packet
        // must name exactly that offset.
        Config config = patientConfig();
        config.timings.stallLimit = 500ms;
        startAccepting(config);
        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        sender.send(rawHeader("Mallory", {{"slow.bin", 1024 * 1024}}) + QByteArray(1000, 's'));

        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed() && requestsFinished(), patience);
        QCOMPARE(statusNames(records()), QStringList{"failed"});
        QCOMPARE(records().first()->errorMessage, senderGone);
        QVERIFY(entries(m_receiver->saveFolder()).isEmpty());
        QCOMPARE(withStatus(sender.packets(), PacketStatus::receiverFailed),
                 (QList<Packet>{{0, 1000, PacketStatus::receiverFailed}}));
    }

    // A header larger than what the connection buffers at once, but within the header
    // limit, is read whole, and the data behind it arrives intact.
    void headerLargerThanTheReadBuffer() {
        Config config = testConfig();
        config.timings.headerTimeout = std::chrono::milliseconds{patience};
        config.limits.receiveBufferBytes = 64 * 1024;
        startAccepting(config);
        // The names add up to 2000 * 100 + 6,890 = 206,890 bytes, more than three buffers of
        // 65,536 (196,608). The header therefore cannot be in the buffer as a whole and has to be
        // taken out piece by piece.
        QList<QPair<QByteArray, qint64>> files;
        for (int i = 0; i < 2000; ++i)
            files.append({QByteArray(100, 'n') + QByteArray::number(i), 1});
        const QByteArray header = rawHeader("Alice", files);
        QVERIFY(header.size() > 3 * config.limits.receiveBufferBytes);

        ScriptedSender sender(m_receiver->transfers.serverPort());
        QVERIFY(sender.waitConnected());
        sender.send(header + QByteArray(files.size(), 'd'));
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed() && requestsFinished(), patience);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first()->files.size(), files.size());
        QCOMPARE(statusNames(records()), QStringList(files.size(), QStringLiteral("completed")));
        QCOMPARE(entries(m_receiver->saveFolder()).size(), files.size());
        // The last announced file gets its byte only if the header ended where it should and the
        // 1,999 files before it took one byte each.
        QCOMPARE(readFile(m_receiver->saveFolder() + QStringLiteral("/") + QString(100, 'n') +
                          QStringLiteral("1999")),
                 QByteArray("d"));
    }

    // Connections that wait for a header are capped per address and in total. At the total
    // cap a newcomer from an address holding fewer places than the busiest one takes the
    // oldest place of that address; otherwise it is closed at once, with one log line however
    // many follow. An accepted transfer goes on throughout, the connections left waiting are
    // served, and later connections are heard again once the waiting ones have gone.
    void waitingConnectionsAreSharedFairly_data() {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QList<int>>("closed");
        QTest::addColumn<QString>("logged");
        const QString refusing = QStringLiteral("refusing %1");
        const QString closing = QStringLiteral("closing the oldest from %1");
        // The first two connections fill the address's two places, so the next three are refused
        // although the total of three is not reached.
        QTest::addRow("per address")
            << QStringList{"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"}
            << QList<int>{2, 3, 4} << refusing.arg("127.0.0.1");
        // Three addresses with one place each fill the total. The fourth connection comes from an
        // address that already holds one, as many as the busiest, so it may not push anyone out.
        QTest::addRow("in total, from an address holding as many")
            << QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.2"} << QList<int>{3}
            << refusing.arg("127.0.0.2");
        QTest::addRow("in total, a newcomer takes the busiest address's oldest place")
            << QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.2", "127.0.0.4", "127.0.0.5"}
            << QList<int>{0, 1} << closing.arg("127.0.0.2");
    }

    void waitingConnectionsAreSharedFairly() {
        QFETCH(QStringList, sources);
        QFETCH(QList<int>, closed);
        QFETCH(QString, logged);
        Config config = patientConfig();
        config.limits.maxPendingConnections = 3;
        config.limits.maxPendingPerAddress = 2;
        // An evicted address is heard again at the end, without a pause.
        config.timings.evictedRefusal = 0ms;
        startAccepting(config);
        const quint16 port = m_receiver->transfers.serverPort();

        // Accepted before the others connect, this transfer no longer holds a waiting place, so
        // the three places are free for them. Half its content goes out now and half after the
        // crowd, which shows that it survived in between.
        ScriptedSender real(port);
        QVERIFY(real.waitConnected());
        const QByteArray content = randomBytes(128 * 1024, 11);
        real.send(buildTransferHeader(QStringLiteral("Alice"),
                                      {{QStringLiteral("real.bin"), content.size()}}));
        QTRY_COMPARE_WITH_TIMEOUT(real.decision(), char(1), patience);
        real.send(content.left(64 * 1024));

        const QString prefix = QStringLiteral("[FileTransfer] Too many waiting connections; ");
        // ignoreMessage() consumes one matching message and fails the test if none comes. Together
        // with failOnWarning() on the shared prefix, this demands exactly one such log line. Both
        // must be set before the first connection that could trigger it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QLatin1Char('^') +
                                                QRegularExpression::escape(prefix + logged) + '$'));
        QTest::failOnWarning(
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix)));
        std::vector<std::unique_ptr<ScriptedSender>> flood;
        for (const QString &source : std::as_const(sources)) {
            flood.push_back(std::make_unique<ScriptedSender>(port, source));
            QVERIFY(flood.back()->waitConnected());
            // Each connection is counted before the next one arrives.
            QTest::qWait(50);
        }
        for (int i : closed)
            QTRY_VERIFY_WITH_TIMEOUT(flood[i]->isClosed(), patience);
        // That a connection stays open cannot be waited for, so a wrongful close gets a moment to
        // arrive before the check.
        QTest::qWait(200);
        for (int i = 0; i < int(flood.size()); ++i) {
            if (!closed.contains(i))
                QVERIFY2(!flood[i]->isClosed(),
                         qPrintable(QStringLiteral("connection %1 was closed").arg(i)));
        }

        real.send(content.mid(64 * 1024));
        QTRY_VERIFY_WITH_TIMEOUT(real.isClosed(), patience);
        QCOMPARE(statusNames(records()), QStringList{"completed"});
        QCOMPARE(readFile(m_receiver->saveFolder() + QStringLiteral("/real.bin")), content);

        // Moving the survivors out leaves null pointers in flood, so their old indexes must not be
        // used after this.
        std::vector<std::unique_ptr<ScriptedSender>> waiting;
        for (int i = 0; i < int(flood.size()); ++i) {
            if (!closed.contains(i))
                waiting.push_back(std::move(flood[i]));
        }
        // A header without files is accepted as well, and the answers show that these connections
        // were still being served. Their places are free again before the later sender connects.
        for (const auto &sender : waiting)
            sender->send(buildTransferHeader(QStringLiteral("Waiting"), {}));
        for (const auto &sender : waiting)
            QTRY_COMPARE_WITH_TIMEOUT(sender->decision(), char(1), patience);
        ScriptedSender later(port, sources[closed.first()]);
        QVERIFY(later.waitConnected());
        later.send(
            buildTransferHeader(QStringLiteral("Later"), {{QStringLiteral("later.txt"), 2}}) +
            "ok");
        QTRY_VERIFY_WITH_TIMEOUT(later.isClosed(), patience);
        // The two extra requests are the real transfer and the later one. With two survivors in
        // the per-address row that makes four, and with three in the other rows five.
        QCOMPARE(m_requests.size(), int(waiting.size()) + 2);
        QCOMPARE(m_requests.last()->senderName, QStringLiteral("Later"));
        QCOMPARE(readFile(m_receiver->saveFolder() + QStringLiteral("/later.txt")),
                 QByteArray("ok"));
    }
};

QTEST_GUILESS_MAIN(ReceiveHostileTest)
#include "tst_receive_hostile.moc"
