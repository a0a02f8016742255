/*
 * Pins down the exact texts of the size, speed and time-remaining formatters and the behaviour of
 * transfer records, incoming requests, the cancel token and file sources. Table-driven tests come
 * in pairs: the function ending in _data fills rows, and its partner fetches one row per run. The
 * speed tests write a record's tracker fields (lastSpeed, speedSampleTime, speedSampleBytes)
 * directly, so a sample can be made any age without waiting. The file tests write real files into
 * a temporary folder and read them back as chunks.
 */
#include "chunk_list.h"
#include "files/file_source.h"
#include "support/cancel_token.h"
#include "support/errors.h"
#include "support/format.h"
#include "transfer/incoming_request.h"
#include "transfer/transfer_item.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace wendrift;
using namespace std::chrono_literals;

namespace {

// What a speed or a time remaining reads when there is no value to show, as opposed to a real zero
// such as "0 B/s" or "0s".
const QString dash = QStringLiteral("—");

// Builds a sending record whose identity is fixed; size, status and byte count are what the cases
// vary. The pointer may be const in a test while the record stays writable, which is how the tests
// set the tracker fields.
TransferItemPtr makeItem(qint64 fileSize, TransferStatus status = TransferStatus::inProgress,
                         qint64 bytesTransferred = 0) {
    TransferItem::Fields fields;
    fields.id = QStringLiteral("6f1c2b9e-3c1d-4c1e-9a51-2f0e8d7c6b5a");
    fields.fileName = QStringLiteral("photo.jpg");
    fields.fileSize = fileSize;
    fields.direction = TransferDirection::sending;
    fields.peerName = QStringLiteral("Thor");
    fields.peerIp = QStringLiteral("192.168.1.5");
    fields.status = status;
    fields.bytesTransferred = bytesTransferred;
    return std::make_shared<TransferItem>(std::move(fields));
}

// The full history form of a sent record, for fromJson cases to start from.
QJsonObject sentJson() {
    // The keys savePath, error and endTime are absent, so this is the smallest form the tests
    // treat as valid. Every rejecting case changes one key of it. The start time ends in 123
    // milliseconds, so losing the sub-second part would show.
    return QJsonObject{{"id", "6f1c2b9e-3c1d-4c1e-9a51-2f0e8d7c6b5a"},
                       {"fileName", "photo.jpg"},
                       {"fileSize", 2048},
                       {"direction", "sending"},
                       {"peerName", "Thor"},
                       {"peerIp", "192.168.1.5"},
                       {"status", "completed"},
                       {"bytesTransferred", 2048},
                       {"startTime", 1700000000123LL}};
}

// Every chunk up to the end; a stream that never ends is cut off rather than read forever.
QList<QByteArray> readAll(ChunkStream &stream) {
    QList<QByteArray> chunks;
    // The loop ends on an empty optional, not on an empty chunk: a stream that yields a
    // zero-length QByteArray gets it recorded in the list.
    while (const std::optional<QByteArray> chunk = stream.next()) {
        chunks.append(*chunk);
        // Checked after the append, so at most 101 chunks come back. A runaway stream then fails
        // the caller's comparison instead of hanging the run.
        if (chunks.size() > 100)
            break;
    }
    return chunks;
}

} // namespace

// Lets a TransferStatus travel through a test table, whose cells are stored by meta type. The
// macro has to stand at global scope, hence the qualified name and its place outside the unnamed
// namespace.
Q_DECLARE_METATYPE(wendrift::TransferStatus)

class TestFormatAndRecords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these by being private slots and runs them in the order declared. A name
    // ending in _data is not run as a test of its own but before its partner, so the two names
    // must stay in step.
    void formatBytes_data();
    void formatBytes();
    void formatSpeed_data();
    void formatSpeed();
    void countsInEnglish();
    void numbersInTheLocale();

    void progress_data();
    void progress();
    void sizeLabels();
    void notInProgressReadsNothing_data();
    void notInProgressReadsNothing();
    void speedIsCachedWithinTheWindow();
    void speedIsMeasuredOverTheWindow();
    void speedWithoutNewBytesIsZero();
    void resetSpeedTrackerStartsFromNow();
    void etaLabel_data();
    void etaLabel();
    void markCompleted();

    void toJsonLeavesOutAbsentFields();
    void jsonRoundTrip_data();
    void jsonRoundTrip();
    void fromJsonReadsLooseValues();
    void fromJsonRejects_data();
    void fromJsonRejects();

    void firstAnswerWins_data();
    void firstAnswerWins();
    void transferIdsAreReportedOnce();
    void totalSize();
    void cancelTokenStaysCancelled();

    void openReadWithoutSourceFails();
    void openReadPrefersTheFactory();
    void openReadStreamsTheFileInChunks();
    void openReadOfEmptyFile();
    void removedFileFailsWhenRead();
};

// Units step by 1024 although they read KB, MB and GB. Kilobytes carry one decimal, megabytes and
// gigabytes two, and plain bytes none.
void TestFormatAndRecords::formatBytes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::addRow("zero") << qint64(0) << "0 B";
    QTest::addRow("512") << qint64(512) << "512 B";
    QTest::addRow("1023") << qint64(1023) << "1023 B";
    // Negative counts are not scaled: -5000 stays in bytes although its magnitude is beyond 1024.
    QTest::addRow("negative") << qint64(-1) << "-1 B";
    QTest::addRow("large negative") << qint64(-5000) << "-5000 B";
    QTest::addRow("1024") << qint64(1024) << "1.0 KB";
    QTest::addRow("1.5 KB") << qint64(1536) << "1.5 KB";
    // The unit is chosen before rounding. 1048575 is still below 1048576, so it is divided by
    // 1024, and 1023.999 rounds to "1024.0 KB" rather than moving up to "1.00 MB".
    QTest::addRow("below 1 MiB") << qint64(1048575) << "1024.0 KB";
    QTest::addRow("1 MiB") << qint64(1048576) << "1.00 MB";
    QTest::addRow("2.25 MB") << qint64(2359296) << "2.25 MB";
    QTest::addRow("below 1 GiB") << qint64(1073741823) << "1024.00 MB";
    QTest::addRow("1 GiB") << qint64(1073741824) << "1.00 GB";
    QTest::addRow("5.5 GiB") << qint64(5905580032) << "5.50 GB";
    // Gigabytes are the largest unit. 2^63 - 1 divided by 2^30 is just under 2^33, which rounds to
    // 8589934592.00.
    QTest::addRow("largest") << std::numeric_limits<qint64>::max() << "8589934592.00 GB";
}

void TestFormatAndRecords::formatBytes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // The namespace is spelled out because inside this class the bare name would find the test
    // method itself.
    QCOMPARE(wendrift::formatBytes(bytes), text);
}

// Zero and negative speeds read as the dash. Megabytes have one decimal here, where formatBytes
// gives two.
void TestFormatAndRecords::formatSpeed_data() {
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("text");

    QTest::addRow("zero") << 0.0 << dash;
    QTest::addRow("negative") << -10.0 << dash;
    // Any speed above zero counts as a speed, so 0.4 is shown as a rounded "0 B/s" and not as the
    // dash.
    QTest::addRow("tiny") << 0.4 << "0 B/s";
    QTest::addRow("bytes") << 512.0 << "512 B/s";
    QTest::addRow("rounded bytes") << 1023.4 << "1023 B/s";
    QTest::addRow("1 KiB") << 1024.0 << "1.0 KB/s";
    QTest::addRow("kilobytes") << 1536.0 << "1.5 KB/s";
    // As with sizes, the unit is settled before rounding: 1048575 / 1024 gives "1024.0 KB/s".
    QTest::addRow("below 1 MiB") << 1048575.0 << "1024.0 KB/s";
    QTest::addRow("1 MiB") << 1048576.0 << "1.0 MB/s";
    QTest::addRow("megabytes") << 12.5 * 1048576 << "12.5 MB/s";
}

void TestFormatAndRecords::formatSpeed() {
    QFETCH(double, speed);
    QFETCH(QString, text);
    QCOMPARE(wendrift::formatSpeed(speed), text);
}

// English plural forms come from the catalogue the tests install, as the programs do.
void TestFormatAndRecords::countsInEnglish() {
    // No unreadable items means no notice at all. QString treats null and empty as equal, so
    // either would pass; 1 and 2 then cover the singular and the plural.
    QCOMPARE(wendrift::unreadableNotice(0), QString());
    QCOMPARE(wendrift::unreadableNotice(1), QStringLiteral("1 item could not be read"));
    QCOMPARE(wendrift::unreadableNotice(2), QStringLiteral("2 items could not be read"));
}

// Sizes and speeds take the decimal sign of the user's locale, never a thousands separator.
void TestFormatAndRecords::numbersInTheLocale() {
    const QLocale english = QLocale();
    // The default locale belongs to the whole process. The guard puts it back even when a failing
    // QCOMPARE returns early; otherwise later tests such as sizeLabels would read "1,5 KB" where
    // they expect "1.5 KB".
    const auto restore = qScopeGuard([&] { QLocale::setDefault(english); });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German would group 1023 as "1.023", and the ten digits of the largest size likewise, so
    // these cases show that grouping is off while the decimal comma is on.
    QCOMPARE(wendrift::formatBytes(1023), QStringLiteral("1023 B"));
    QCOMPARE(wendrift::formatBytes(1536), QStringLiteral("1,5 KB"));
    QCOMPARE(wendrift::formatBytes(std::numeric_limits<qint64>::max()),
             QStringLiteral("8589934592,00 GB"));
    QCOMPARE(wendrift::formatSpeed(12.5 * 1048576), QStringLiteral("12,5 MB/s"));
}

// Progress is a fraction kept within 0 and 1. A size of zero or less gives 0 instead of a
// division, even for a completed empty file.
void TestFormatAndRecords::progress_data() {
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<TransferStatus>("status");
    QTest::addColumn<double>("progress");

    QTest::addRow("empty file, in progress")
        << qint64(0) << qint64(0) << TransferStatus::inProgress << 0.0;
    QTest::addRow("empty file, completed")
        << qint64(0) << qint64(0) << TransferStatus::completed << 0.0;
    QTest::addRow("negative size") << qint64(-5) << qint64(3) << TransferStatus::inProgress << 0.0;
    QTest::addRow("half") << qint64(200) << qint64(100) << TransferStatus::inProgress << 0.5;
    QTest::addRow("done") << qint64(200) << qint64(200) << TransferStatus::completed << 1.0;
    // 500 of 200 bytes would be 2.5 and is held at 1.0; in the next row -50 of 200 would be -0.25
    // and is held at 0.0.
    QTest::addRow("more than announced")
        << qint64(200) << qint64(500) << TransferStatus::inProgress << 1.0;
    QTest::addRow("negative bytes")
        << qint64(200) << qint64(-50) << TransferStatus::inProgress << 0.0;
}

void TestFormatAndRecords::progress() {
    QFETCH(qint64, fileSize);
    QFETCH(qint64, bytes);
    QFETCH(TransferStatus, status);
    QFETCH(double, progress);
    // QCOMPARE allows doubles a small relative error, but that margin shrinks to nothing at 0.0,
    // so the zero rows demand an exact zero.
    QCOMPARE(makeItem(fileSize, status, bytes)->progress(), progress);
}

void TestFormatAndRecords::sizeLabels() {
    // 2359296 / 1048576 is 2.25 and 1536 / 1024 is 1.5. The two sizes differ in unit, so a label
    // that reads the wrong field is caught.
    const TransferItemPtr item = makeItem(2359296, TransferStatus::inProgress, 1536);
    QCOMPARE(item->fileSizeLabel(), QStringLiteral("2.25 MB"));
    QCOMPARE(item->transferredLabel(), QStringLiteral("1.5 KB"));
}

// Each row is a status in which no bytes are flowing, so speed and time remaining must be blank
// whatever the tracker holds.
void TestFormatAndRecords::notInProgressReadsNothing_data() {
    QTest::addColumn<TransferStatus>("status");
    QTest::addRow("pending") << TransferStatus::pending;
    QTest::addRow("completed") << TransferStatus::completed;
    QTest::addRow("failed") << TransferStatus::failed;
    QTest::addRow("cancelled") << TransferStatus::cancelled;
}

void TestFormatAndRecords::notInProgressReadsNothing() {
    QFETCH(TransferStatus, status);
    // A tracker that would give a speed if it were read while in progress.
    const TransferItemPtr item = makeItem(1'000'000, status, 500'000);
    // Both ways to a speed would give a value here: the cached 4096, or 500'000 bytes over 2 s,
    // about 250'000 B/s. A result of zero can therefore come from the status alone.
    const auto sampleTime = std::chrono::steady_clock::now() - 2s;
    item->lastSpeed = 4096;
    item->speedSampleTime = sampleTime;
    item->speedSampleBytes = 0;

    QCOMPARE(item->speedBytesPerSec(), 0.0);
    QCOMPARE(item->speedLabel(), dash);
    QCOMPARE(item->etaLabel(), dash);
    // The tracker is left alone.
    QCOMPARE(item->lastSpeed, 4096.0);
    // The time was kept in a local so that it can be compared exactly. A read that took a new
    // sample would have moved it to the present.
    QCOMPARE(item->speedSampleTime, sampleTime);
    QCOMPARE(item->speedSampleBytes, qint64(0));
}

// While the last sample is recent, speedBytesPerSec returns lastSpeed and measures nothing. This
// keeps the shown speed steady and avoids dividing by a tiny interval.
void TestFormatAndRecords::speedIsCachedWithinTheWindow() {
    const TransferItemPtr item = makeItem(1'000'000, TransferStatus::inProgress, 100'000);
    item->lastSpeed = 2048;
    item->speedSampleTime = std::chrono::steady_clock::now();
    item->speedSampleBytes = 0;

    const double first = item->speedBytesPerSec();
    // Bytes arriving between the two reads must not matter yet. They are not lost:
    // speedSampleBytes stays at 0, so the next measurement counts them.
    item->bytesTransferred += 300'000;
    const double second = item->speedBytesPerSec();
    QCOMPARE(first, 2048.0);
    QCOMPARE(second, first);
    QCOMPARE(item->speedSampleBytes, qint64(0));
    QCOMPARE(item->speedLabel(), QStringLiteral("2.0 KB/s"));
}

// A sample 2000 ms old is past the window, so the read measures afresh: new bytes since the sample
// divided by the time since it.
void TestFormatAndRecords::speedIsMeasuredOverTheWindow() {
    const TransferItemPtr item = makeItem(10'000'000, TransferStatus::inProgress, 3'000'000);
    const auto sampleTime = std::chrono::steady_clock::now() - 2000ms;
    item->speedSampleTime = sampleTime;
    item->speedSampleBytes = 1'000'000;

    // 2 MB over at least 2 s; a busy machine only makes the window longer.
    const double speed = item->speedBytesPerSec();
    // 3'000'000 - 1'000'000 bytes over 2 s is 1'000'000 B/s at most, as the elapsed time can only
    // be longer. The lower bound leaves room for a delay of up to 20 s in all.
    QVERIFY2(speed > 100'000 && speed <= 1'000'000, qPrintable(QString::number(speed)));
    // Measuring also starts the next window: the result, the current byte count and the current
    // time all replace the old sample.
    QCOMPARE(item->lastSpeed, speed);
    QCOMPARE(item->speedSampleBytes, qint64(3'000'000));
    QVERIFY(item->speedSampleTime >= sampleTime + 2000ms);
    // The next read falls inside the new window and returns the same value.
    item->bytesTransferred = 9'000'000;
    // Had this read measured, 6'000'000 new bytes over almost no time would have given a huge
    // figure. Getting the same value shows that the sample time was renewed.
    QCOMPARE(item->speedBytesPerSec(), speed);
}

// A stalled transfer must not go on showing its old speed. The sample is 1000 ms old and the byte
// count unchanged, so 0 bytes over 1 s replaces the cached 777, and both labels fall back to the
// dash.
void TestFormatAndRecords::speedWithoutNewBytesIsZero() {
    const TransferItemPtr item = makeItem(10'000, TransferStatus::inProgress, 5'000);
    item->lastSpeed = 777;
    item->speedSampleTime = std::chrono::steady_clock::now() - 1000ms;
    item->speedSampleBytes = 5'000;

    QCOMPARE(item->speedBytesPerSec(), 0.0);
    QCOMPARE(item->speedLabel(), dash);
    QCOMPARE(item->etaLabel(), dash);
}

// The reset takes the bytes already transferred as the new baseline. Without that, the 4'000 bytes
// would count as fresh in the next measurement.
void TestFormatAndRecords::resetSpeedTrackerStartsFromNow() {
    const TransferItemPtr item = makeItem(10'000, TransferStatus::inProgress, 4'000);
    item->lastSpeed = 999;
    item->speedSampleTime = std::chrono::steady_clock::now() - 60s;
    item->speedSampleBytes = 0;

    // Read before the reset, so it is a lower bound for the new sample time however long the call
    // takes.
    const auto before = std::chrono::steady_clock::now();
    item->resetSpeedTracker();
    QCOMPARE(item->lastSpeed, 0.0);
    QCOMPARE(item->speedSampleBytes, qint64(4'000));
    QVERIFY(item->speedSampleTime >= before);
    // Right after a reset there is no speed yet, so no time remaining either.
    QCOMPARE(item->etaLabel(), dash);
}

// The seconds left are (size - bytes) / speed, rounded to the nearest second before being split
// into units. Under a minute only seconds are shown, under an hour minutes and seconds, and beyond
// that hours and minutes.
void TestFormatAndRecords::etaLabel_data() {
    QTest::addColumn<double>("speed");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("eta");

    QTest::addRow("59.4 s") << 1000.0 << qint64(59'400) << qint64(0) << "59s";
    // 59.5 s rounds to 60 first and then becomes "1m 0s"; splitting before rounding would give
    // "60s". The 3599.5 s row checks the same at the hour.
    QTest::addRow("59.5 s") << 1000.0 << qint64(59'500) << qint64(0) << "1m 0s";
    // 1'187'000 - 1'000'000 leaves 187'000 bytes, which at 1000 B/s is 187 s, or 3 * 60 + 7.
    QTest::addRow("3 min 7 s") << 1000.0 << qint64(1'187'000) << qint64(1'000'000) << "3m 7s";
    QTest::addRow("3599.4 s") << 1000.0 << qint64(3'599'400) << qint64(0) << "59m 59s";
    QTest::addRow("3599.5 s") << 1000.0 << qint64(3'599'500) << qint64(0) << "1h 0m";
    QTest::addRow("3600 s") << 1000.0 << qint64(3'600'000) << qint64(0) << "1h 0m";
    // 3930 s is 1 h 5 min 30 s. The odd seconds are dropped, not rounded up to 6 minutes.
    QTest::addRow("1 h 5 min") << 1000.0 << qint64(3'930'000) << qint64(0) << "1h 5m";
    // Hours are the largest unit and do not roll over into days: 93'600 s is 26 h.
    QTest::addRow("26 h") << 1.0 << qint64(93'600) << qint64(0) << "26h 0m";
    QTest::addRow("half a second") << 1000.0 << qint64(1'500) << qint64(1'000) << "1s";
    QTest::addRow("under half a second") << 1000.0 << qint64(1'400) << qint64(1'000) << "0s";
    QTest::addRow("nothing left") << 1000.0 << qint64(1'000) << qint64(1'000) << "0s";
    // Here the remainder is -4'000 bytes; it is shown as nothing left rather than as a negative
    // time.
    QTest::addRow("more than announced") << 1000.0 << qint64(1'000) << qint64(5'000) << "0s";
    QTest::addRow("no speed") << 0.0 << qint64(1'000) << qint64(0) << dash;
}

void TestFormatAndRecords::etaLabel() {
    QFETCH(double, speed);
    QFETCH(qint64, fileSize);
    QFETCH(qint64, bytes);
    QFETCH(QString, eta);

    const TransferItemPtr item = makeItem(fileSize, TransferStatus::inProgress, bytes);
    // A sample taken just now: the read falls inside the window and uses lastSpeed as is.
    item->lastSpeed = speed;
    item->speedSampleBytes = bytes;
    item->speedSampleTime = std::chrono::steady_clock::now();
    QCOMPARE(item->etaLabel(), eta);
}

// Completing a record sets three fields together: the status, the end time, and the byte count,
// which jumps from 1000 to the full 4096 so that progress ends at 1.
void TestFormatAndRecords::markCompleted() {
    const TransferItemPtr item = makeItem(4096, TransferStatus::inProgress, 1000);
    item->markCompleted();
    // Statuses are compared as text here and below, so a failure prints their names.
    QCOMPARE(toString(item->status), QStringLiteral("completed"));
    QCOMPARE(item->bytesTransferred, qint64(4096));
    QVERIFY(item->endTime.has_value());
    QVERIFY(!item->isActive());
}

// An absent optional gets no key at all instead of a null. endTime is missing too, although the
// status is completed: the status was passed in through Fields, and markCompleted was not called.
void TestFormatAndRecords::toJsonLeavesOutAbsentFields() {
    const TransferItemPtr item = makeItem(2048, TransferStatus::completed, 2048);
    const QJsonObject json = item->toJson();
    QStringList keys = json.keys();
    keys.sort();
    QCOMPARE(keys, QStringList({"bytesTransferred", "direction", "fileName", "fileSize", "id",
                                "peerIp", "peerName", "startTime", "status"}));
    QCOMPARE(json.value("direction").toString(), QStringLiteral("sending"));
    QCOMPARE(json.value("status").toString(), QStringLiteral("completed"));
    // The start time was not given to makeItem, so the record supplied its own; it is stored as
    // milliseconds since the epoch.
    QCOMPARE(json.value("startTime").toInteger(), item->startTime.toMSecsSinceEpoch());
}

void TestFormatAndRecords::jsonRoundTrip_data() {
    QTest::addColumn<bool>("withOptionals");
    QTest::addRow("sent, never failed") << false;
    QTest::addRow("received, failed") << true;
}

// The values are chosen to break careless storage: a size beyond 32 bits, a name with a non-ASCII
// letter, an apostrophe and double quotes, and optionals that are either all set or all absent.
void TestFormatAndRecords::jsonRoundTrip() {
    QFETCH(bool, withOptionals);

    TransferItem::Fields fields;
    fields.id = QStringLiteral("0b6e2a8e-1f5d-4a7b-9c3e-5d2f1a0b9c8d");
    fields.fileName = QStringLiteral("Zoë's \"notes\".txt");
    fields.fileSize = 5'000'000'000LL;
    fields.direction = withOptionals ? TransferDirection::receiving : TransferDirection::sending;
    fields.peerName = QStringLiteral("Storm");
    fields.peerIp = QStringLiteral("10.0.0.7");
    fields.status = withOptionals ? TransferStatus::failed : TransferStatus::inProgress;
    fields.bytesTransferred = 1'234'567'890LL;
    // A local time. JSON keeps only its milliseconds since the epoch, which is why the times are
    // compared in that form further down.
    fields.startTime = QDateTime::currentDateTime().addDays(-3);
    if (withOptionals) {
        fields.savePath = QStringLiteral("/tmp/received/Zoë's \"notes\".txt");
        fields.errorMessage = QStringLiteral("Connection lost");
    }
    TransferItem original(fields);
    if (withOptionals)
        original.endTime = QDateTime::currentDateTime().addDays(-2);

    // Through the text form, as the history store keeps it.
    const QByteArray text = QJsonDocument(original.toJson()).toJson(QJsonDocument::Compact);
    const TransferItemPtr copy = TransferItem::fromJson(QJsonDocument::fromJson(text).object());

    QCOMPARE(copy->id, original.id);
    QCOMPARE(copy->fileName, original.fileName);
    QCOMPARE(copy->fileSize, original.fileSize);
    QCOMPARE(toString(copy->direction), toString(original.direction));
    QCOMPARE(copy->peerName, original.peerName);
    QCOMPARE(copy->peerIp, original.peerIp);
    QCOMPARE(copy->savePath, original.savePath);
    QCOMPARE(toString(copy->status), toString(original.status));
    QCOMPARE(copy->bytesTransferred, original.bytesTransferred);
    QCOMPARE(copy->errorMessage, original.errorMessage);
    QCOMPARE(copy->startTime.toMSecsSinceEpoch(), original.startTime.toMSecsSinceEpoch());
    QCOMPARE(copy->endTime.has_value(), original.endTime.has_value());
    // The comparison before this one returns from the test on a mismatch, so once original has an
    // end time, copy is known to have one as well.
    if (original.endTime)
        QCOMPARE(copy->endTime->toMSecsSinceEpoch(), original.endTime->toMSecsSinceEpoch());
    // The whole forms are compared last, which also catches a stored key that the field checks
    // above do not name.
    QCOMPARE(copy->toJson(), original.toJson());
}

// What fromJson tolerates: a missing or null byte count reads as 0, nulls in the optional fields
// count as absent, and an unknown key such as "colour" is ignored.
void TestFormatAndRecords::fromJsonReadsLooseValues() {
    QJsonObject json = sentJson();
    json.remove("bytesTransferred");
    // Fractions are cut off, not rounded: 2048.9 must read as 2048, and the start time below must
    // keep 123 ms despite the .7.
    json.insert("fileSize", 2048.9);
    json.insert("startTime", 1700000000123.7);
    json.insert("savePath", QJsonValue::Null);
    json.insert("error", QJsonValue::Null);
    json.insert("endTime", QJsonValue::Null);
    json.insert("colour", "blue");

    const TransferItemPtr item = TransferItem::fromJson(json);
    QCOMPARE(item->bytesTransferred, qint64(0));
    QCOMPARE(item->fileSize, qint64(2048));
    QCOMPARE(item->startTime.toMSecsSinceEpoch(), qint64(1700000000123));
    QVERIFY(!item->savePath);
    QVERIFY(!item->errorMessage);
    QVERIFY(!item->endTime);
    QCOMPARE(toString(item->status), QStringLiteral("completed"));

    // Null is tested apart from the missing key above, as JSON tells the two apart while the
    // reader must not.
    json.insert("bytesTransferred", QJsonValue::Null);
    QCOMPARE(TransferItem::fromJson(json)->bytesTransferred, qint64(0));
}

// Names of statuses and directions must match exactly, case included. Required keys must be
// present with the right type, and optional ones may be absent or null but not of a wrong type.
void TestFormatAndRecords::fromJsonRejects_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the key

    QTest::addRow("status done") << "status" << QJsonValue("done");
    QTest::addRow("status Completed") << "status" << QJsonValue("Completed");
    QTest::addRow("status number") << "status" << QJsonValue(2);
    QTest::addRow("direction Sending") << "direction" << QJsonValue("Sending");
    QTest::addRow("direction missing") << "direction" << QJsonValue(QJsonValue::Undefined);
    QTest::addRow("id missing") << "id" << QJsonValue(QJsonValue::Undefined);
    QTest::addRow("id number") << "id" << QJsonValue(7);
    QTest::addRow("fileName null") << "fileName" << QJsonValue(QJsonValue::Null);
    QTest::addRow("peerIp missing") << "peerIp" << QJsonValue(QJsonValue::Undefined);
    QTest::addRow("fileSize text") << "fileSize" << QJsonValue("2048");
    QTest::addRow("startTime missing") << "startTime" << QJsonValue(QJsonValue::Undefined);
    QTest::addRow("startTime text") << "startTime" << QJsonValue("yesterday");
    // 1e300 is a valid JSON number but far beyond a 64-bit integer (about 9.2e18), so it has to be
    // refused before conversion. The endTime row does the same at the negative end.
    QTest::addRow("startTime out of range") << "startTime" << QJsonValue(1e300);
    QTest::addRow("endTime text") << "endTime" << QJsonValue("today");
    QTest::addRow("endTime out of range") << "endTime" << QJsonValue(-1e300);
    QTest::addRow("bytesTransferred text") << "bytesTransferred" << QJsonValue("12");
    QTest::addRow("savePath number") << "savePath" << QJsonValue(3);
    QTest::addRow("error bool") << "error" << QJsonValue(true);
}

// One key differs from a form that is otherwise accepted, so the exception can be put down to that
// key. Only std::invalid_argument passes; another exception type fails the row.
void TestFormatAndRecords::fromJsonRejects() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject json = sentJson();
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TransferItem::fromJson(json));
}

// The first event fixes the decision for good; later answers neither change it nor signal again.
void TestFormatAndRecords::firstAnswerWins_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("decision");
    QTest::addColumn<bool>("gone");

    QTest::addRow("accept") << QStringList{"accept"} << true << false;
    QTest::addRow("reject") << QStringList{"reject"} << false << false;
    QTest::addRow("accept after reject") << QStringList{"reject", "accept"} << false << false;
    QTest::addRow("reject after accept") << QStringList{"accept", "reject"} << true << false;
    QTest::addRow("accept twice") << QStringList{"accept", "accept"} << true << false;
    // A lost connection before any answer settles the request as refused, so the later accept has
    // no effect.
    QTest::addRow("accept after the connection went")
        << QStringList{"gone", "accept"} << false << true;
    // Losing the connection afterwards leaves the decision true but still marks the request as
    // gone: the two states are independent from then on.
    QTest::addRow("connection went after accept") << QStringList{"accept", "gone"} << true << true;
}

void TestFormatAndRecords::firstAnswerWins() {
    QFETCH(QStringList, answers);
    QFETCH(bool, decision);
    QFETCH(bool, gone);

    IncomingRequest request(QStringLiteral("Thor"), {{"a.txt", 1}}, QStringLiteral("10.0.0.2"));
    // The decision has three states: unset, accepted and rejected. An unset one must stay
    // distinguishable from a rejection.
    QVERIFY(!request.decision());
    // Both spies are attached before the first answer, since a spy records only what is emitted
    // after its creation.
    QSignalSpy decided(&request, &IncomingRequest::decided);
    QSignalSpy goneSpy(&request, &IncomingRequest::gone);
    for (const QString &answer : answers) {
        if (answer == "accept")
            request.accept();
        else if (answer == "reject")
            request.reject();
        else
            request.markGone();
    }
    QCOMPARE(request.decision(), std::optional<bool>(decision));
    // Exactly one signal, even for two answers, so a listener may act on it without guarding
    // against repeats.
    QCOMPARE(decided.count(), 1);
    QCOMPARE(decided.first().first().toBool(), decision);
    QCOMPARE(request.isGone(), gone);
    QCOMPARE(goneSpy.count(), gone ? 1 : 0);
}

// Only the first report counts: the second neither replaces the list nor emits again. Before a
// report the value is unset, which differs from an empty list.
void TestFormatAndRecords::transferIdsAreReportedOnce() {
    IncomingRequest request(QStringLiteral("Thor"), {{"a.txt", 1}, {"b.txt", 2}});
    QSignalSpy reported(&request, &IncomingRequest::transferIdsReported);
    QVERIFY(!request.transferIds());

    request.accept();
    request.reportTransferIds({"id-a", "id-b"});
    request.reportTransferIds({"other"});
    QCOMPARE(request.transferIds(), std::optional<QStringList>(QStringList{"id-a", "id-b"}));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.first().first().toStringList(), QStringList({"id-a", "id-b"}));
}

void TestFormatAndRecords::totalSize() {
    QCOMPARE(IncomingRequest(QStringLiteral("Thor"), {}).totalSize(), qint64(0));
    // 5'000'000'000 + 0 + 1'024 does not fit 32 bits, so the sum has to be carried in a qint64
    // throughout.
    const IncomingRequest request(QStringLiteral("Thor"),
                                  {{"a", 5'000'000'000LL}, {"b", 0}, {"c", 1'024}});
    QCOMPARE(request.totalSize(), qint64(5'000'001'024LL));
}

// Cancelling twice is allowed and leaves the token cancelled. The exception's text is pinned as
// well.
void TestFormatAndRecords::cancelTokenStaysCancelled() {
    CancelToken token;
    QVERIFY(!token.cancelled());
    token.cancel();
    token.cancel();
    QVERIFY(token.cancelled());
    QCOMPARE(QString::fromUtf8(CancelledException().what()),
             QStringLiteral("Transfer cancelled by user."));
}

// A source with neither a path nor a factory can be built; the error comes only when it is opened.
void TestFormatAndRecords::openReadWithoutSourceFails() {
    const FileSource source{QStringLiteral("a.txt"), 3, std::nullopt, {}};
    try {
        source.openRead();
        // Reached only if openRead did not throw; without it the test would pass in silence.
        QFAIL("openRead succeeded without a source");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("FileSource has neither streamFactory nor path"));
    }
}

// The file and the factory hold different contents, so the chunks read reveal which of the two was
// used.
void TestFormatAndRecords::openReadPrefersTheFactory() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("on-disk.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("from the file");
    file.close();

    int calls = 0;
    FileSource source = FileSource::fromPath(path);
    source.streamFactory = [&calls] {
        ++calls;
        return std::make_unique<test::ChunkList>(QList<QByteArray>{"from ", "the factory"});
    };
    // Each call yields a fresh sequence.
    QCOMPARE(readAll(*source.openRead()), QList<QByteArray>({"from ", "the factory"}));
    QCOMPARE(readAll(*source.openRead()), QList<QByteArray>({"from ", "the factory"}));
    // One call per openRead: the factory is asked anew each time and its stream is not reused, so
    // a source can be read more than once.
    QCOMPARE(calls, 2);
}

void TestFormatAndRecords::openReadStreamsTheFileInChunks() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    QByteArray content;
    for (int i = 0; i < 10; ++i)
        content.append(char('a' + i));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out the buffered bytes; fromPath takes the size from the disk right after
    // this.
    file.close();

    const FileSource source = FileSource::fromPath(path);
    // The name is the last part of the path, without its folder.
    QCOMPARE(source.name, QStringLiteral("data.bin"));
    QCOMPARE(source.size, qint64(10));
    QCOMPARE(source.path, std::optional<QString>(path));

    const auto stream = source.openRead(4);
    // Ten bytes in chunks of four give 4 + 4 + 2; the last chunk is short, not padded.
    QCOMPARE(readAll(*stream), QList<QByteArray>({"abcd", "efgh", "ij"}));
    // The end is lasting: asking again after the last chunk gives an empty optional once more.
    QCOMPARE(stream->next(), std::nullopt);
}

void TestFormatAndRecords::openReadOfEmptyFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("empty"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // An empty file ends at once; it does not yield one empty chunk first.
    QCOMPARE(FileSource::fromPath(path).openRead()->next(), std::nullopt);
}

// Opening is lazy. openRead must succeed for a file that has since been deleted, and the failure
// appears at the first next(), where a sender already handles read errors.
void TestFormatAndRecords::removedFileFailsWhenRead() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gone.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("soon gone");
    file.close();

    const FileSource source = FileSource::fromPath(path);
    // The size was recorded by fromPath while the file still existed, so it outlives the removal.
    QCOMPARE(source.size, qint64(9));
    QVERIFY(QFile::remove(path));

    // Declared outside the try block so that the stream is still alive for the read below.
    std::unique_ptr<ChunkStream> stream;
    try {
        stream = source.openRead();
    } catch (const std::exception &error) {
        QFAIL(qPrintable(QStringLiteral("failed when opened: ") + error.what()));
    }
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, stream->next());
}

// Supplies a main() with a core application but no GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFormatAndRecords)
#include "tst_format_and_records.moc"
