/*
 * Checks the transfer code from the wire up to the disk without opening a socket. Headers and
 * progress packets are compared with bytes assembled by hand, then fed to the parsers whole, cut
 * short or malformed. Table-driven cases cover the confirmation time limit, the error texts and
 * the numbering of file names. The remaining tests work on a real temporary folder: a partial file
 * is made first and gets its visible name only when kept, so they compare directory listings to
 * see what was named, skipped, dropped or cleaned up.
 */
#include "transfer/file_transfer_service.h"
#include "transfer/save_folder.h"
#include "transfer/send_exchange.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wendrift;
using wendrift::test::writeFile;

namespace {

// Integers travel in network byte order, so 7 becomes 00 00 00 07. Building them here rather than
// with the code under test keeps the expected bytes independent of it.
QByteArray u32(quint32 v) {
    QByteArray out(4, 0);
    qToBigEndian(v, out.data());
    return out;
}

QByteArray i64(qint64 v) {
    QByteArray out(8, 0);
    qToBigEndian(v, out.data());
    return out;
}

// A header written out by hand, field by field, from raw bytes.
QByteArray rawHeader(const QByteArray &sender, const QList<QPair<QByteArray, qint64>> &files) {
    // Length prefixes count bytes, not characters. An empty file list still writes its four-byte
    // count, so the shortest header is 8 + L bytes for a sender name of L bytes.
    QByteArray out = u32(quint32(sender.size())) + sender + u32(quint32(files.size()));
    for (const auto &[name, size] : files)
        out += u32(quint32(name.size())) + name + i64(size);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the rows that
// the slot of the same name then reads through QFETCH, once per row.
class TransferProtocolTest : public QObject {
    Q_OBJECT

private slots:
    void headerBytesAreExact() {
        // The second entry catches two mistakes at once: its name is 9 characters but 11 bytes in
        // UTF-8, so a length taken from the QString would be wrong, and its size of 2^33 does not
        // fit in 32 bits.
        const QList<FileEntry> files{{QStringLiteral("a.txt"), 5},
                                     {QStringLiteral("Grüße.pdf"), 1LL << 33}};
        const QByteArray expected =
            rawHeader("Zoë", {{"a.txt", 5}, {QStringLiteral("Grüße.pdf").toUtf8(), 1LL << 33}});
        QCOMPARE(buildTransferHeader(QStringLiteral("Zoë"), files), expected);
        // No name and no files leave just two zero counts, 4 + 4 bytes.
        QCOMPARE(buildTransferHeader(QString(), {}), QByteArray(8, 0));
    }

    void headerIsRecognisedExactlyAtItsLastByte() {
        const QByteArray header = buildTransferHeader(
            QStringLiteral("Sender"), {{QStringLiteral("one"), 3}, {QStringLiteral("two"), 0}});
        // The header takes 4 + 6 + 4 bytes for the sender and count and 15 for each file, 44 in
        // all. The first 43 steps must therefore give nothing, and the last four steps add file
        // data behind it.
        const QByteArray stream = header + "DATA";
        // One parser sees the same growing buffer on every step, as a receiver would on arriving
        // data, so whatever it remembers between calls must not change the answer, even after the
        // header is complete.
        HeaderParser parser;
        QByteArray buffer;
        for (qsizetype i = 0; i < stream.size(); ++i) {
            buffer.append(stream.at(i));
            const std::optional<ParsedHeader> parsed = parser.parse(buffer);
            if (i + 1 < header.size()) {
                QVERIFY2(!parsed, qPrintable(QStringLiteral("parsed early at byte %1").arg(i)));
                continue;
            }
            QVERIFY(parsed);
            QCOMPARE(parsed->length, header.size());
            QCOMPARE(parsed->senderName, QStringLiteral("Sender"));
            QCOMPARE(parsed->files,
                     (QList<FileEntry>{{QStringLiteral("one"), 3}, {QStringLiteral("two"), 0}}));
            // Bytes past the reported length belong to the first file. At the header's last byte
            // this remainder is empty, and by the end it is "DATA".
            QCOMPARE(buffer.mid(parsed->length), stream.mid(header.size(), i + 1 - header.size()));
        }
        // A header with no files is whole after its 8 + L bytes.
        QCOMPARE(tryParseHeader(rawHeader("abc", {}))->length, 11);
        QVERIFY(!tryParseHeader(rawHeader("abc", {}).left(10)));
    }

    void malformedHeadersAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("sender name not UTF-8") << rawHeader("\xff\xfe", {});
        // A lone 0xc3 opens a two-byte sequence that the name's end cuts off. The length prefix is
        // correct, so this is bad text rather than a header still arriving.
        QTest::addRow("file name not UTF-8") << rawHeader("s", {{"a\xc3", 1}});
        QTest::addRow("overlong encoding") << rawHeader("s", {{"\xc0\xaf", 1}});
        // The explicit length of 3 is needed, because a plain literal would stop at the NUL and
        // leave a valid name "a".
        QTest::addRow("NUL in file name") << rawHeader("s", {{QByteArray("a\0b", 3), 1}});
        QTest::addRow("negative size") << rawHeader("s", {{"a", -1}});
        // The last three rows hold only a count or length and nothing after it. They must throw at
        // once: treated as merely incomplete, they would keep a receiver waiting for gigabytes
        // that may never come.
        QTest::addRow("huge sender name") << u32(0xffffffffU);
        // Keeping 5 bytes leaves the sender's length and "s" and drops the zero file count, so
        // another count can be put in its place.
        QTest::addRow("huge file name") << rawHeader("s", {}).left(5) + u32(1) + u32(0x7fffffffU);
        QTest::addRow("huge file count") << rawHeader("s", {}).left(5) + u32(0xffffffffU);
    }

    void malformedHeadersAreRefused() {
        QFETCH(QByteArray, bytes);
        // Malformed input throws, while input that is only too short returns an empty optional;
        // callers rely on that difference to decide between giving up and reading on.
        QVERIFY_THROWS_EXCEPTION(MalformedHeaderError, tryParseHeader(bytes));
    }

    void progressPacketLayout() {
        const QByteArray packet =
            buildTransferProgressPacket(7, 0x0102030405LL, PacketStatus::fileComplete);
        // One type byte, four of index, eight of byte count and one of status make 14. The
        // differing digits of 0x0102030405 would expose a swapped byte order.
        QCOMPARE(packet,
                 QByteArray("\x10", 1) + u32(7) + i64(0x0102030405LL) + QByteArray("\x01", 1));
        QCOMPARE(packet.size(), progressPacketSize);
    }

    void progressBufferResynchronisesAndCompletes() {
        SenderReplies replies;
        QList<std::tuple<quint32, qint64, bool>> seen;
        const ProgressCallback record = [&](quint32 i, qint64 b, bool c) {
            seen.append({i, b, c});
        };

        // One stray byte, one whole packet and the first 6 bytes of another: 21 bytes in all. The
        // stray byte has to be skipped, the whole packet reported with its negative count raised
        // to 0, and the 6 bytes kept for the next call.
        replies.buffer = QByteArray("\x7f", 1) +
                         buildTransferProgressPacket(0, -5, PacketStatus::progress) +
                         buildTransferProgressPacket(0, 10, PacketStatus::fileComplete).left(6);
        processProgressBuffer(replies, 2, record);
        QCOMPARE(seen, (QList<std::tuple<quint32, qint64, bool>>{{0, 0, false}}));
        QCOMPARE(replies.buffer.size(), 6);
        QVERIFY(!replies.end);

        // The other 8 bytes complete the packet for file 0. One confirmed file out of two does not
        // end the exchange; the one for file 1 below does.
        replies.buffer += buildTransferProgressPacket(0, 10, PacketStatus::fileComplete).mid(6);
        processProgressBuffer(replies, 2, record);
        QVERIFY(!replies.end);
        replies.buffer += buildTransferProgressPacket(1, 4, PacketStatus::fileComplete);
        processProgressBuffer(replies, 2, record);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(replies.end, ExchangeEnd::confirmed);
        QVERIFY(replies.buffer.isEmpty());
    }

    void failurePacketEndsTheWait() {
        SenderReplies replies;
        // A failure for one file ends the whole exchange, although file 0 was never confirmed. The
        // empty callback shows that progress reporting is optional.
        replies.buffer = buildTransferProgressPacket(1, 3, PacketStatus::receiverFailed);
        processProgressBuffer(replies, 2, {});
        QCOMPARE(replies.end, ExchangeEnd::receiverFailed);
    }

    void confirmationsOutsideTheListCountForNothing() {
        SenderReplies replies;
        // With two files the valid indexes are 0 and 1. Counting packets instead of checking the
        // index would take these two for a complete confirmation.
        replies.buffer = buildTransferProgressPacket(2, 1, PacketStatus::fileComplete) +
                         buildTransferProgressPacket(0xffffffffU, 1, PacketStatus::fileComplete);
        processProgressBuffer(replies, 2, {});
        QVERIFY(!replies.end);
        replies.buffer = buildTransferProgressPacket(0, 1, PacketStatus::fileComplete) +
                         buildTransferProgressPacket(1, 1, PacketStatus::fileComplete);
        processProgressBuffer(replies, 2, {});
        QCOMPARE(replies.end, ExchangeEnd::confirmed);
    }

    void confirmationLimit_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("seconds");
        // The rows fit 90 seconds plus one for each whole MiB, capped at 1800. So 1 GiB gives 90 +
        // 1024 = 1114, while 2 GiB would give 2138 and meets the cap.
        QTest::addRow("empty") << qint64(0) << 90;
        QTest::addRow("just under 1 MiB") << qint64(1048575) << 90;
        QTest::addRow("1 MiB") << qint64(1048576) << 91;
        QTest::addRow("1 GiB") << qint64(1073741824) << 1114;
        QTest::addRow("2 GiB") << (qint64(2) << 30) << 1800;
        QTest::addRow("1 TiB") << (qint64(1) << 40) << 1800;
    }

    void confirmationLimit() {
        QFETCH(qint64, bytes);
        QFETCH(int, seconds);
        QCOMPARE(Timings{}.confirmationTimeout(bytes), std::chrono::seconds(seconds));
    }

    // What the user is told about a failed send: one text per kind of failure.
    void friendlyErrors_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        using Kind = TransferError::Kind;
        QTest::addRow("declined") << int(Kind::declined) << "Receiver declined the request.";
        QTest::addRow("busy") << int(Kind::busy) << "The receiver is busy. Try again in a moment.";
        QTest::addRow("unavailable") << int(Kind::unavailable) << "Receiver is not available.";
        QTest::addRow("timed out")
            << int(Kind::timedOut) << "Connection timed out. Is the receiver online?";
        QTest::addRow("anything else") << int(Kind::failed) << "Transfer failed. Please try again.";
    }

    void friendlyErrors() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QCOMPARE(FileTransferService::friendlyError(TransferError::Kind(kind)), shown);
    }

    void numberedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::addRow("plain") << "report.pdf" << 0 << "report.pdf";
        QTest::addRow("first") << "report.pdf" << 1 << "report(1).pdf";
        QTest::addRow("second") << "report.pdf" << 2 << "report(2).pdf";
        // The number goes before the last dot only. A dot that opens the name does not start an
        // extension, so ".profile" is numbered at its end.
        QTest::addRow("two dots") << "archive.tar.gz" << 1 << "archive.tar(1).gz";
        QTest::addRow("no dot") << "README" << 1 << "README(1)";
        QTest::addRow("leading dot") << ".profile" << 1 << ".profile(1)";
    }

    void numberedNames() {
        QFETCH(QString, name);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(numberedName(name, n), expected);
    }

    void longNamesFitTheFileSystemKeepingTheExtension() {
        const QString name =
            QString(200, QChar(0x00e9)) + QStringLiteral(".jpeg"); // 400 bytes of é
        // With the extension the name is 405 bytes, over the limit of 255. For 12345 the suffix
        // "(12345).jpeg" takes 12 bytes, leaving 243 for the stem, which holds at most 121
        // two-byte letters.
        for (int n : {0, 1, 12345}) {
            const QString fitted = numberedName(name, n);
            QVERIFY(fitted.toUtf8().size() <= 255);
            QVERIFY(fitted.endsWith(n == 0 ? QStringLiteral(".jpeg")
                                           : QStringLiteral("(%1).jpeg").arg(n)));
            QVERIFY(fitted.toUtf8() ==
                    QString::fromUtf8(fitted.toUtf8()).toUtf8()); // whole characters
        }
        const QString emoji =
            QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100); // surrogate pairs
        const QString cut = numberedName(emoji, 0);
        QVERIFY(cut.toUtf8().size() <= 255);
        // Each emoji is two QChars and four UTF-8 bytes. Ending on a high surrogate would mean the
        // cut fell inside a pair.
        QVERIFY(!cut.back().isHighSurrogate());
    }

    // Every file is made inside the held folder and named there once whole: a taken name of
    // any kind gets the next number, nothing is ever replaced or followed, and an unkept file
    // leaves nothing.
    void filesAreNamedInsideTheFolderAndNeverReplaceAnything() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(folder));
        // The link's target does not exist. Opening the link for writing would create outside.txt,
        // which is checked for further down.
        QFile::link(root.filePath(QStringLiteral("outside.txt")),
                    folder + QStringLiteral("/link.txt"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/dir.txt")));
        QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.txt")).constData(),
                         0644) == 0);

        SaveFolder save(folder);
        const auto kept = [&](const QString &name) {
            PartialFile file = save.newFile();
            return save.keep(file, name);
        };
        {
            // Made and dropped before it is whole: nothing stays.
            PartialFile unkept = save.newFile();
            QVERIFY(::write(unkept.fd(), "partial", 7) == 7);
        }
        QCOMPARE(kept(QStringLiteral("a.txt")), folder + QStringLiteral("/a.txt"));
        QCOMPARE(kept(QStringLiteral("a.txt")), folder + QStringLiteral("/a(1).txt"));
        // Only the part after the last slash is used, so a path sent as a name cannot leave the
        // folder. This one becomes "a.txt" again and takes the next number, 2.
        QCOMPARE(kept(QStringLiteral("../a.txt")), folder + QStringLiteral("/a(2).txt"));
        QCOMPARE(kept(QStringLiteral("/etc/passwd")), folder + QStringLiteral("/passwd"));
        QCOMPARE(kept(QStringLiteral("a/b/../../x")), folder + QStringLiteral("/x"));
        QCOMPARE(kept(QStringLiteral("link.txt")), folder + QStringLiteral("/link(1).txt"));
        QCOMPARE(kept(QStringLiteral("dir.txt")), folder + QStringLiteral("/dir(1).txt"));
        QCOMPARE(kept(QStringLiteral("fifo.txt")), folder + QStringLiteral("/fifo(1).txt"));
        // Escape, newline and DEL each turn into one underscore; the printable "[2J" stays.
        QCOMPARE(kept(QString::fromUtf8("e\x1b[2Jx\ny\x7f.txt")),
                 folder + QStringLiteral("/e_[2Jx_y_.txt"));
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("outside.txt"))));
        for (const QString &unusable : {QString(), QStringLiteral("."), QStringLiteral(".."),
                                        QStringLiteral("/"), QStringLiteral("x/")}) {
            QVERIFY(!isUsableFileName(unusable));
            PartialFile file = save.newFile();
            QVERIFY_THROWS_EXCEPTION(TransferError, save.keep(file, unusable));
        }
        QVERIFY(isUsableFileName(QStringLiteral("a/b/../../x")));
        QCOMPARE(
            QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("save")});
        // Hidden is listed too, so a partial file left by the dropped or refused ones would show
        // up. The twelve entries are the three made beforehand and the nine kept.
        QCOMPARE(
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System |
                                   QDir::Hidden),
            (QStringList{"a(1).txt", "a(2).txt", "a.txt", "dir(1).txt", "dir.txt", "e_[2Jx_y_.txt",
                         "fifo(1).txt", "fifo.txt", "link(1).txt", "link.txt", "passwd", "x"}));

        // The folder is the one opened, wherever its path leads later.
        const QString moved = root.filePath(QStringLiteral("moved"));
        QVERIFY(QDir().rename(folder, moved));
        QVERIFY(QDir().mkpath(folder));
        // The returned path is built from the name the folder was opened by, while the file itself
        // lands in the renamed folder.
        QCOMPARE(kept(QStringLiteral("late.txt")), folder + QStringLiteral("/late.txt"));
        QVERIFY(QFile::exists(moved + QStringLiteral("/late.txt")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/late.txt")));
        // A removed folder takes no file.
        QVERIFY(QDir(moved).removeRecursively());
        QVERIFY_THROWS_EXCEPTION(TransferError, kept(QStringLiteral("gone.txt")));
    }

    // A name announced more often than one search for a free number would try gets a file
    // each time, and a numbered name that is already taken is skipped.
    void aNameTakenManyTimesKeepsGettingFiles() {
        QTemporaryDir root;
        QFile(root.filePath(QStringLiteral("x(2)"))).open(QIODevice::WriteOnly);
        SaveFolder save(root.path());
        constexpr int count = 12000;
        for (int i = 0; i < count; ++i) {
            PartialFile file = save.newFile();
            save.keep(file, QStringLiteral("x"));
        }
        const QStringList names = QDir(root.path()).entryList(QDir::Files);
        // The first file is "x" and the other 11999 take the numbers 1 to 12000 without 2, so the
        // last is x(12000). The extra entry is the x(2) made beforehand.
        QCOMPARE(names.size(), count + 1);
        QVERIFY(names.contains(QStringLiteral("x(12000)")));
        QVERIFY(!names.contains(QStringLiteral("x(12001)")));
    }

    // Hidden partial files that an earlier run left go; one a receive still holds, one just
    // made, and anything else of a similar name stay.
    void leftoversOfAnEarlierRunAreRemoved() {
        QTemporaryDir root;
        const auto path = [&](const char *name) {
            return root.filePath(QString::fromLatin1(name));
        };
        const auto age = [](const QString &file) {
            // Both times go back an hour, which sets these files apart from the one just made. Not
            // following links ages the link itself and leaves its target's times alone.
            const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), old,
                                AT_SYMLINK_NOFOLLOW) == 0);
        };
        for (const char *name : {".wendrift-1a.part", ".wendrift-2b.part", ".wendrift-3c.part",
                                 "notes.part", ".wendrift-4d.txt"}) {
            writeFile(path(name), "data");
            age(path(name));
        }
        writeFile(path(".wendrift-5e.part"), "just made");
        QVERIFY(QDir().mkdir(path(".wendrift-6f.part")));
        QVERIFY(QFile::link(path("notes.part"), path(".wendrift-7a.part")));
        age(path(".wendrift-7a.part"));
        // flock belongs to the open file description, so this lock conflicts with one tried
        // through another open even in the same process. The descriptor must stay open until the
        // check is done, as closing it drops the lock.
        const int held =
            ::open(QFile::encodeName(path(".wendrift-2b.part")).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        const auto release = qScopeGuard([held] { ::close(held); });

        SaveFolder(root.path()).removeLeftovers();
        QCOMPARE(
            QDir(root.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
            (QStringList{".wendrift-2b.part", ".wendrift-4d.txt", ".wendrift-5e.part",
                         ".wendrift-6f.part", ".wendrift-7a.part", "notes.part"}));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TransferProtocolTest)
#include "tst_transfer_protocol.moc"
