/*
 * Checks the text the command line shows, by calling the formatting functions directly without
 * starting a host or a transfer. Small helpers build transfer items and file lists, and most tests
 * run one function over a table of rows from the matching _data slot. The rows fix rounding,
 * shortening, plurals and the replacement of control characters from peers. The last test goes
 * through a real preference file and changes the TZ variable of the process while it runs,
 * restoring it at the end.
 */
#include "console.h"
#include "devices_command.h"
#include "history_command.h"
#include "identity/identity.h"
#include "platform/json_preference_store.h"
#include "progress_printer.h"
#include "receive_command.h"
#include "settings/settings_service.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace wendrift;
using namespace wendrift::cli;

namespace {

TransferItemPtr record(const QString &name, qint64 size, qint64 done, TransferStatus status,
                       TransferDirection direction = TransferDirection::sending) {
    auto item =
        std::make_shared<TransferItem>(TransferItem::Fields{.id = name,
                                                            .fileName = name,
                                                            .fileSize = size,
                                                            .direction = direction,
                                                            .peerName = QStringLiteral("Bravo"),
                                                            .peerIp = QStringLiteral("10.0.0.2"),
                                                            .status = status,
                                                            .bytesTransferred = done});
    return item;
}

// The size of 10 bytes shows up again as "10 B" in the history test.
TransferItemPtr failed(const QString &name, const QString &message) {
    TransferItemPtr item = record(name, 10, 0, TransferStatus::failed);
    item->errorMessage = message;
    return item;
}

// Each file has 1024 bytes, so the total in KB equals the count: 23 files make 23.0 KB. A count of
// 0 gives an empty list.
QList<FileEntry> entries(int count) {
    QList<FileEntry> files;
    for (int i = 0; i < count; ++i)
        files.append({QStringLiteral("file%1.txt").arg(i), 1024});
    return files;
}

} // namespace

class OutputTest : public QObject {
    Q_OBJECT

private slots:
    void drawsBars_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("bar");
        QTest::addRow("empty") << 0.0 << "[..........]";
        // 0.19 of ten cells is 1.9, which is rounded down to one filled cell, so the bar does not
        // run ahead of the transfer.
        QTest::addRow("a partial cell stays empty") << 0.19 << "[#.........]";
        QTest::addRow("half") << 0.5 << "[#####.....]";
        QTest::addRow("full") << 1.0 << "[##########]";
        // Fractions outside 0 to 1 are clamped, so the number of cells stays at ten: 1.7 fills
        // them all and -0.3 none.
        QTest::addRow("over full") << 1.7 << "[##########]";
        QTest::addRow("negative") << -0.3 << "[..........]";
    }

    void drawsBars() {
        QFETCH(double, fraction);
        QFETCH(QString, bar);
        // The width counts the cells only; the brackets add two more characters.
        QCOMPARE(progressBar(fraction, 10), bar);
    }

    void readsWhereATransferStands_data() {
        QTest::addColumn<QList<TransferItemPtr>>("items");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("fileNumber");
        QTest::addColumn<double>("fileFraction");
        QTest::addColumn<qint64>("doneBytes");

        // While every file is pending, the transfer has not started, yet the first file is already
        // named as number 1.
        QTest::addRow("before the answer") << QList{record("a", 100, 0, TransferStatus::pending),
                                                    record("b", 300, 0, TransferStatus::pending)}
                                           << false << "a" << 1 << 0.0 << qint64(0);
        // The file in progress is the one shown: 50 of 200 bytes give 0.25. The bytes done are
        // summed over the whole list, 100 + 50 + 0 = 150.
        QTest::addRow("second file under way")
            << QList{record("a", 100, 100, TransferStatus::completed),
                     record("b", 200, 50, TransferStatus::inProgress),
                     record("c", 300, 0, TransferStatus::pending)}
            << true << "b" << 2 << 0.25 << qint64(150);
        // No file is in progress at this moment. The completed one keeps the transfer started, and
        // the first pending one is shown with a fraction of 0.
        QTest::addRow("between files the next is shown")
            << QList{record("a", 100, 100, TransferStatus::completed),
                     record("b", 200, 0, TransferStatus::pending)}
            << true << "b" << 2 << 0.0 << qint64(100);
        // With nothing left to do, the last file stays on show. Its size is 0, so its fraction
        // cannot come from a division; a completed empty file counts as 1.0.
        QTest::addRow("all done, an empty file last")
            << QList{record("a", 100, 100, TransferStatus::completed),
                     record("e", 0, 0, TransferStatus::completed)}
            << true << "e" << 2 << 1.0 << qint64(100);
    }

    void readsWhereATransferStands() {
        QFETCH(QList<TransferItemPtr>, items);
        QFETCH(bool, started);
        QFETCH(QString, fileName);
        QFETCH(int, fileNumber);
        QFETCH(double, fileFraction);
        QFETCH(qint64, doneBytes);
        const ProgressSnapshot snapshot = snapshotOf(items);
        QCOMPARE(snapshot.started, started);
        QCOMPARE(snapshot.fileName, fileName);
        QCOMPARE(snapshot.fileNumber, fileNumber);
        // The count must follow the list in every row, so it is taken from the items and needs no
        // column.
        QCOMPARE(snapshot.fileCount, int(items.size()));
        QCOMPARE(snapshot.fileFraction, fileFraction);
        QCOMPARE(snapshot.doneBytes, doneBytes);
    }

    void fitsTheProgressLineToTheWidth_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withBar");
        QTest::addColumn<QString>("expected");

        // The full form is 64 characters long and the brief one 41. Their lengths, together with
        // the name and the bar, decide which form fits each width below.
        const QString full = "42%  12.3 MB/s  ETA 8s  |  file 2/5, 84.00 MB of 200.00 MB (42%)";
        const QString brief = "42%  12.3 MB/s  ETA 8s  |  file 2/5 (42%)";
        // Twelve cells at 0.42 give 5.04, so five are filled. With its brackets and the blank
        // after it, the bar takes 15 columns.
        const QString bar = "[#####.......] ";
        const QString longName = QString(300, QLatin1Char('n')) + ".mov";
        QTest::addRow("wide terminal")
            << "holiday.mov" << 120 << true << "holiday.mov  " + bar + full;
        // The line has room for a bar at this width; only the flag keeps it out.
        QTest::addRow("a log never has a bar")
            << "holiday.mov" << 120 << false << "holiday.mov  " + full;
        // The name with its two blanks takes 13 columns. With the bar and the full form that makes
        // 13 + 15 + 64 = 92, too much for 80, while the brief form gives 69.
        QTest::addRow("the sizes go first")
            << "holiday.mov" << 80 << true << "holiday.mov  " + bar + brief;
        // Even the brief form needs 69 columns with the bar. Without it 54 remain, which fits into
        // 60.
        QTest::addRow("then the bar") << "holiday.mov" << 60 << true << "holiday.mov  " + brief;
        // The bar, the full form and the two blanks after the name leave 120 - 15 - 64 - 2 = 39
        // columns: 38 letters and the ellipsis.
        QTest::addRow("a long name is cut, keeping everything")
            << longName << 120 << true << QString(38, QLatin1Char('n')) + "…  " + bar + full;
        // At 97 columns the same sum leaves 16 for the name, and the sizes still stay. For the 80
        // columns above it would leave just 1, so there the sizes give way instead.
        QTest::addRow("a long name is cut before the sizes go")
            << longName << 97 << true << QString(15, QLatin1Char('n')) + "…  " + bar + full;
        QTest::addRow("too narrow for anything: cut at the edge")
            << "holiday.mov" << 40 << true << "holiday.mov  42%  12.3 MB/s  ETA 8s  |…";
    }

    void fitsTheProgressLineToTheWidth() {
        QFETCH(QString, fileName);
        QFETCH(int, width);
        QFETCH(bool, withBar);
        QFETCH(QString, expected);
        // 84 of 200 MB is 42 percent, the same as the fraction of the file, so both percentages in
        // the line read 42%.
        ProgressSnapshot snapshot{.started = true,
                                  .fileName = fileName,
                                  .fileFraction = 0.42,
                                  .speed = QStringLiteral("12.3 MB/s"),
                                  .eta = QStringLiteral("8s"),
                                  .fileNumber = 2,
                                  .fileCount = 5,
                                  .doneBytes = 84 * 1024 * 1024,
                                  .totalBytes = 200 * 1024 * 1024};
        const QString line = formatProgressLine(snapshot, width, withBar);
        QCOMPARE(line, expected);
        // The line must not exceed the width in any row, whichever parts were given up; the two
        // rows with a long name fill it exactly.
        QVERIFY(line.size() <= width);
    }

    void saysWhenTheReceiverHasNotAnswered() {
        // A default snapshot is not started, and then the waiting text replaces the whole line,
        // without a bar or zero values.
        QCOMPARE(formatProgressLine(ProgressSnapshot{}, 80, true),
                 QStringLiteral("Waiting for the receiver to accept…"));
    }

    void summarizesTransfers_data() {
        QTest::addColumn<QList<TransferItemPtr>>("items");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");

        const int sending = int(TransferDirection::sending);
        const int receiving = int(TransferDirection::receiving);
        // The sizes are added before they are formatted: 1024 + 2048 = 3072 bytes, shown as 3.0
        // KB.
        QTest::addRow("all sent") << QList{record("a", 1024, 1024, TransferStatus::completed),
                                           record("b", 2048, 2048, TransferStatus::completed)}
                                  << sending << true << "Sent 2 files (3.0 KB) to Bravo.";
        QTest::addRow("one received") << QList{record("a", 5, 5, TransferStatus::completed)}
                                      << receiving << true << "Received 1 file (5 B) from Bravo.";
        // An empty list counts as success. There is no item to take the peer from, so the name has
        // to come from the argument of summarize.
        QTest::addRow("an accepted request without files")
            << QList<TransferItemPtr>{} << receiving << true
            << "Received 0 files (0 B) from Bravo.";
        // Both files failed for the same reason, and the summary gives it once.
        QTest::addRow("declined") << QList{failed("a", "Receiver declined the request."),
                                           failed("b", "Receiver declined the request.")}
                                  << sending << false << "Receiver declined the request.";
        // Only completed files count as arrived. The 3 of 9 bytes of the second file do not, so it
        // is 1 of 3.
        QTest::addRow("cancelled after a file")
            << QList{record("a", 5, 5, TransferStatus::completed),
                     record("b", 9, 3, TransferStatus::cancelled),
                     record("c", 9, 0, TransferStatus::cancelled)}
            << sending << false << "Send cancelled. 1 of 3 arrived.";
        // Nothing was completed, so the sentence about arrived files is left out.
        QTest::addRow("receiver cancelled") << QList{record("a", 9, 3, TransferStatus::cancelled)}
                                            << receiving << false << "Receive cancelled.";
        QTest::addRow("sender left") << QList{failed("a", "Sender disconnected or cancelled.")}
                                     << receiving << false << "Sender disconnected or cancelled.";
    }

    void summarizesTransfers() {
        QFETCH(QList<TransferItemPtr>, items);
        QFETCH(int, direction);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        const TransferSummary summary =
            summarize(items, TransferDirection(direction), QStringLiteral("Bravo"));
        QCOMPARE(summary.ok, ok);
        QCOMPARE(summary.text, text);
    }

    void namesWhereAReceivedFileWent() {
        // The file was saved under another name than the sender gave it. The line shows both, the
        // sent name first and the real path after the arrow.
        auto item = std::make_shared<TransferItem>(
            TransferItem::Fields{.id = "r",
                                 .fileName = "photo.jpg",
                                 .fileSize = 1536,
                                 .direction = TransferDirection::receiving,
                                 .peerName = "Alpha",
                                 .peerIp = "10.0.0.1",
                                 .status = TransferStatus::completed,
                                 .savePath = QStringLiteral("/in/photo(1).jpg")});
        QCOMPARE(formatCompletedFile(*item),
                 QStringLiteral("✓ photo.jpg  1.5 KB  → /in/photo(1).jpg"));
        // Without a save path, as for a sent file, the arrow and what follows it are left out.
        QCOMPARE(formatCompletedFile(*record("a.txt", 5, 5, TransferStatus::completed)),
                 QStringLiteral("✓ a.txt  5 B"));
    }

    void keepsPeerTextInert_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Each unwanted character becomes one U+FFFD, so the reader can see that something stood
        // there and the text keeps its length.
        const QString replaced(QChar(0xfffd));
        QTest::addRow("plain") << "Bravo's laptop"
                               << "Bravo's laptop";
        QTest::addRow("other scripts and symbols") << "名前 ✓ café"
                                                   << "名前 ✓ café";
        // Only the escape character is replaced. The "[2J" after it stays as ordinary text,
        // because without the escape a terminal no longer takes it as an order to clear the
        // screen.
        QTest::addRow("terminal escape") << "a\x1b[2Jb"
                                         << "a" + replaced + "[2Jb";
        // A carriage return would let the text after it overwrite the start of the line, so even
        // this common control character is replaced, and the tab with it.
        QTest::addRow("carriage return and tab") << "ok\rfake\t"
                                                 << "ok" + replaced + "fake" + replaced;
        // U+009B can open a terminal sequence by itself, without an escape character. It is
        // appended as a QChar because a lone 0x9b byte in the literal would not be valid UTF-8.
        QTest::addRow("delete and C1 control")
            << QString("x\x7fy") + QChar(0x9b) << "x" + replaced + "y" + replaced;
        // The override would make a display draw the rest backwards, so that "txt.exe" reads as
        // "exe.txt" and the file seems to be of another type.
        QTest::addRow("right-to-left override") << QString("evil") + QChar(0x202e) + "txt.exe"
                                                << "evil" + replaced + "txt.exe";
        QTest::addRow("isolate") << QString("a") + QChar(0x2066) + "b"
                                 << "a" + replaced + "b";
    }

    void keepsPeerTextInert() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(printable(text), shown);
    }

    void describesRequestsAsTheDialogDoes_data() {
        QTest::addColumn<int>("fileCount");
        QTest::addColumn<QString>("freeSpaceWarning");
        QTest::addColumn<QStringList>("head");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("last");

        // The peer is called "Al\npha" in the test. The line break is replaced, so a name cannot
        // add a line of its own to the request. The device code is computed, as its value does not
        // matter here.
        const QString from = "  From: Al" + QString(QChar(0xfffd)) + "pha (" +
                             deviceCode("10.0.0.1") + ", 10.0.0.1)";
        const QString shortOfSpace = "Not enough free space: 23.0 KB needed, 10 B free";
        // A single file changes the title, the unit in the total and the question to the singular,
        // and the title then carries no count.
        QTest::addRow("one file") << 1 << ""
                                  << QStringList{"Incoming File", from,
                                                 "  Total: 1 file  ·  1.0 KB"}
                                  << "Do you want to receive this file?"
                                  << "    file0.txt  1.0 KB";
        // No file lines follow the head, so the total is also the last line.
        QTest::addRow("no files") << 0 << ""
                                  << QStringList{"Incoming Files (0)", from,
                                                 "  Total: 0 files  ·  0 B"}
                                  << "Do you want to receive these files?"
                                  << "  Total: 0 files  ·  0 B";
        // The limit is 20 files, so 23 leave 3 for the closing line. The total still covers all
        // 23.
        QTest::addRow("more than are listed")
            << 23 << "" << QStringList{"Incoming Files (23)", from, "  Total: 23 files  ·  23.0 KB"}
            << "Do you want to receive these files?"
            << "    … and 3 more files";
        // The warning comes after the line about further files, so it stands closest to the
        // question that follows.
        QTest::addRow("short of space, after the files")
            << 23 << shortOfSpace
            << QStringList{"Incoming Files (23)", from, "  Total: 23 files  ·  23.0 KB"}
            << "Do you want to receive these files?"
            << "  " + shortOfSpace;
    }

    void describesRequestsAsTheDialogDoes() {
        QFETCH(int, fileCount);
        QFETCH(QString, freeSpaceWarning);
        QFETCH(QStringList, head);
        QFETCH(QString, question);
        QFETCH(QString, last);
        const IncomingRequest request(QStringLiteral("Al\npha"), entries(fileCount),
                                      QStringLiteral("10.0.0.1"));
        const QStringList lines = describeRequest(request, freeSpaceWarning, 20);
        QCOMPARE(lines.mid(0, 3), head);
        // Three head lines, at most 20 files, one line for the rest and one for a warning: 23
        // files short of space give 3 + 20 + 1 + 1 = 25 lines, one file without a warning gives 4.
        QCOMPARE(lines.size(), 3 + std::min(fileCount, 20) + (fileCount > 20 ? 1 : 0) +
                                   (freeSpaceWarning.isEmpty() ? 0 : 1));
        QCOMPARE(lines.last(), last);
        QCOMPARE(requestQuestion(request), question);
    }

    // Only "y" and "yes" accept, in any case and with blanks around them. Everything else refuses,
    // so an accidental Enter does not accept a request.
    void readsAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::addRow("y") << "y" << true;
        QTest::addRow("Y") << "Y" << true;
        QTest::addRow("yes with blanks") << "  YES " << true;
        QTest::addRow("empty line is the default no") << "" << false;
        QTest::addRow("n") << "n" << false;
        // The whole word has to match; beginning with "ye" is not enough.
        QTest::addRow("anything else") << "yeah" << false;
    }

    void readsAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, yes);
        QCOMPARE(isYes(answer), yes);
    }

    void matchesAcceptFrom_data() {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("accepted");
        const QString code = deviceCode("10.0.0.7");
        QTest::addRow("name in any case") << QStringList{"maya's LAPTOP"} << "id-1" << true;
        // One matching entry is enough, so the name "Other" before it does no harm.
        QTest::addRow("code of the address") << QStringList{"Other", code} << "id-1" << true;
        QTest::addRow("id of the device") << QStringList{"id-1"} << "id-1" << true;
        // The entry is picked to differ from the real code, whichever value deviceCode gives for
        // the address.
        QTest::addRow("another code")
            << QStringList{code == "#100" ? "#101" : "#100"} << "id-1" << false;
        // The request carries an empty device id here. An id in the list must then match nothing,
        // even though name and address are those of the device.
        QTest::addRow("an id, from an unknown device") << QStringList{"id-1"} << "" << false;
        // With an empty list no request is accepted by this check.
        QTest::addRow("an empty list") << QStringList{} << "id-1" << false;
        QTest::addRow("a name that only starts alike") << QStringList{"Maya"} << "id-1" << false;
    }

    void matchesAcceptFrom() {
        QFETCH(QStringList, devices);
        QFETCH(QString, deviceId);
        QFETCH(bool, accepted);
        // The name, the address and the id are fixed, so each row tries its list against the same
        // device; only the id can be emptied.
        const IncomingRequest request("Maya's Laptop", {{"a.txt", 1}}, "10.0.0.7", deviceId);
        QCOMPARE(isAcceptedFrom(devices, request), accepted);
    }

    void listsDevicesInColumns() {
        const QList<DeviceInfo> devices{{.id = "1",
                                         .name = "Bravo",
                                         .ip = "10.0.0.2",
                                         .port = 45679,
                                         .lastSeen = {},
                                         .isReceiving = true,
                                         .platform = "linux"},
                                        {.id = "2",
                                         .name = "A much longer name",
                                         .ip = "192.168.100.200",
                                         .port = 5,
                                         .lastSeen = {},
                                         .isReceiving = false,
                                         .platform = "macos"}};
        const QStringList lines = formatDeviceTable(devices);
        // One heading line comes before the devices, so device n stands in line n + 1, counted
        // from 0 in both.
        QCOMPARE(lines.size(), 3);
        // Runs of blanks are folded into one, which checks the values and their order without
        // depending on the column widths.
        QCOMPARE(lines[1].simplified(),
                 QStringLiteral("Bravo %1 10.0.0.2:45679 linux yes").arg(deviceCode("10.0.0.2")));
        QCOMPARE(lines[2].simplified(),
                 QStringLiteral("A much longer name %1 192.168.100.200:5 macos no")
                     .arg(deviceCode("192.168.100.200")));
        // The alignment is checked separately: where a heading starts, both rows must have a
        // character with a blank before it. The second device's name is longer than the first's,
        // so the name column has to grow for both rows.
        for (const QString &column :
             {QStringLiteral("CODE"), QStringLiteral("ADDRESS"), QStringLiteral("RECEIVING")}) {
            const qsizetype at = lines[0].indexOf(column);
            QVERIFY(lines[1].at(at - 1) == QLatin1Char(' ') && lines[1].at(at) != QLatin1Char(' '));
            QVERIFY(lines[2].at(at - 1) == QLatin1Char(' ') && lines[2].at(at) != QLatin1Char(' '));
        }

        const QJsonObject json = deviceJson(devices[0]);
        // The code is no field of DeviceInfo; it is derived from the address for the JSON as it is
        // for the table.
        QCOMPARE(json.value("code").toString(), deviceCode("10.0.0.2"));
        QCOMPARE(json.value("receiving").toBool(), true);
        QCOMPARE(json.value("port").toInt(), 45679);
    }

    void readsTheStoredHistory() {
        QTemporaryDir dir;
        JsonPreferenceStore store(dir.filePath("preferences.json"));
        // 1258291 bytes divided by 1048576 give about 1.2, shown as 1.20 MB.
        TransferItemPtr sent = record("report.pdf", 1258291, 1258291, TransferStatus::completed);
        sent->endTime = QDateTime::currentDateTime();
        TransferItemPtr lost = failed("b.bin", "Sender disconnected or cancelled.");
        const auto text = [](const TransferItemPtr &item) {
            return QString::fromUtf8(QJsonDocument(item->toJson()).toJson(QJsonDocument::Compact));
        };
        // The start time is put into the JSON afterwards as a fixed number of milliseconds, so the
        // expected line does not depend on when the test runs.
        QJsonObject sentAt = sent->toJson();
        sentAt.insert("startTime", 1700000000000LL); // 2023-11-14 22:13:20 UTC
        const QString sentText =
            QString::fromUtf8(QJsonDocument(sentAt).toJson(QJsonDocument::Compact));
        // The two unreadable entries stand between the good ones, so reading has to go on after
        // them. One is not JSON at all, the other is valid JSON but no complete record.
        store.setTextList(
            PreferenceKeys::transferHistory,
            {sentText, QStringLiteral("{\"id\": 3}"), QStringLiteral("not json"), text(lost)});
        // Times are shown in the local zone, here half an hour off the hour from UTC.
        const QByteArray zone = qgetenv("TZ");
        // India is 5:30 ahead of UTC, so 22:13 becomes 03:43 on the next day. The half hour and
        // the new date would both show a time left in UTC.
        qputenv("TZ", "Asia/Kolkata");
        // A failing QCOMPARE returns from the function at once, so the zone is restored by a guard
        // and not by a last line. A null value means TZ was not set before, and then it is removed
        // again instead of being set to an empty text.
        const auto restoreZone =
            qScopeGuard([&] { zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone); });

        const StoredHistory history = readHistory(store);
        QCOMPARE(history.unreadable, 2);
        QCOMPARE(history.items.size(), 2);
        // The record must come back with the same JSON that was stored, and the good entries must
        // keep their order in the list.
        QCOMPARE(history.items[0]->toJson(), sentAt);
        QCOMPARE(
            formatHistoryLine(*history.items[0]),
            "2023-11-15 03:43  sent      completed   report.pdf  1.20 MB  to Bravo (10.0.0.2)");
        // This record was given no fixed start time, so only the part after it is compared. The
        // error message follows the peer after a colon.
        QVERIFY2(formatHistoryLine(*history.items[1])
                     .endsWith("failed      b.bin  10 B  to Bravo (10.0.0.2): Sender disconnected "
                               "or cancelled."),
                 qPrintable(formatHistoryLine(*history.items[1])));
    }
};

QTEST_GUILESS_MAIN(OutputTest)
#include "tst_cli_output.moc"
