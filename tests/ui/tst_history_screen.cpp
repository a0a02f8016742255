// The history screen's state over the real coordinator: a preference file holding stored
// records, receives from a raw sender on loopback that end while the screen is shown, and
// the removing and clearing of records, read back from the preference file.
#include "controllers/history_controller.h"
#include "models/transfer_list_model.h"
#include "ui_fixture.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUuid>

using namespace wendrift;
using namespace wendrift::test;

namespace {

constexpr auto reportFailures = QAbstractItemModelTester::FailureReportingMode::QtTest;

// Every piece the receiver takes notifies at once, so a test sees each step it sends.
Config stepwiseConfig() {
    Config config = testConfig();
    config.timings.notifyInterval = 0ms;
    return config;
}

// Ended records as an earlier run stored them, newest first: sent and received, completed,
// failed and cancelled.
QList<TransferItem::Fields> storedRecords(int count) {
    const QList<TransferItem::Fields> all{
        {.fileName = "report.pdf",
         .fileSize = 2048,
         .direction = TransferDirection::sending,
         .peerName = "Office Laptop",
         .status = TransferStatus::completed,
         .bytesTransferred = 2048},
        {.fileName = "clip.mkv",
         .fileSize = 3000,
         .direction = TransferDirection::receiving,
         .peerName = "Alice",
         .status = TransferStatus::failed,
         .bytesTransferred = 10,
         .errorMessage = "Connection lost"},
        {.fileName = "song.flac",
         .fileSize = 500,
         .direction = TransferDirection::sending,
         .peerName = "Bob",
         .status = TransferStatus::cancelled},
    };
    QList<TransferItem::Fields> records = all.first(count);
    // Newest first, a minute apart, as the stored history keeps them.
    const QDateTime newest = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < records.size(); ++i) {
        records[i].id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        records[i].peerIp = QStringLiteral("10.0.0.9");
        records[i].startTime = newest.addSecs(-60 * i);
    }
    return records;
}

// Writes the records into the fixture's preference file; answers their identifiers.
QStringList storeHistory(ServicesFixture &fixture, const QList<TransferItem::Fields> &records) {
    QStringList ids;
    QStringList texts;
    for (const TransferItem::Fields &record : records) {
        ids.append(record.id);
        texts.append(QString::fromUtf8(
            QJsonDocument(TransferItem(record).toJson()).toJson(QJsonDocument::Compact)));
    }
    fixture.store->setTextList(PreferenceKeys::transferHistory, texts);
    return ids;
}

QStringList idsOf(const QList<TransferItemPtr> &items) {
    QStringList ids;
    for (const TransferItemPtr &item : items)
        ids.append(item->id);
    return ids;
}

// The identifiers of the history in the preference file, read by a store of its own.
QStringList persistedIds(const ServicesFixture &fixture) {
    JsonPreferenceStore store(fixture.dir.filePath(QStringLiteral("preferences.json")));
    QStringList ids;
    const QStringList texts =
        store.textList(PreferenceKeys::transferHistory).value_or(QStringList());
    for (const QString &text : texts)
        ids.append(QJsonDocument::fromJson(text.toUtf8()).object().value("id").toString());
    return ids;
}

// The screen with its services, over the fixture started with the stored records.
std::unique_ptr<HistoryController> shownScreen(ServicesFixture &fixture) {
    auto screen = std::make_unique<HistoryController>();
    screen->attach(fixture.registry);
    return screen;
}

} // namespace

class TestHistoryScreen : public QObject {
    Q_OBJECT

private slots:
    // The stored records are listed in the coordinator's order; a receive is not listed
    // while it runs, and comes first as soon as it ends, however it ends.
    void listsTransfersOnceEnded_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("status");
        QTest::addRow("nothing stored, the file arrives")
            << 0 << "arrive" << int(TransferListModel::Completed);
        QTest::addRow("three stored, the sender leaves")
            << 3 << "leave" << int(TransferListModel::Failed);
        QTest::addRow("one stored, the user cancels")
            << 1 << "cancel" << int(TransferListModel::Cancelled);
    }

    void listsTransfersOnceEnded() {
        QFETCH(int, stored);
        QFETCH(QString, ending);
        QFETCH(int, status);
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        const QStringList storedIds = storeHistory(fixture, storedRecords(stored));
        QVERIFY(fixture.start());
        const std::unique_ptr<HistoryController> screen = shownScreen(fixture);
        TransferListModel &list = *screen->transfers();
        QAbstractItemModelTester tester(&list, reportFailures);
        QSignalSpy emptiness(screen.get(), &HistoryController::isEmptyChanged);

        QCOMPARE(idsOf(list.items()), storedIds);
        QCOMPARE(screen->isEmpty(), stored == 0);

        IncomingRequestPtr request;
        connect(&fixture.transfers, &FileTransferService::incomingRequest, &fixture.transfers,
                [&request](const IncomingRequestPtr &incoming) { request = incoming; });
        ScriptedSender sender(fixture.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Carol"), {{"live.txt", 6}}));
        QTRY_VERIFY_WITH_TIMEOUT(request, patience);
        request->accept();
        sender.send("ab");
        const auto running = [&fixture, stored] {
            const QList<TransferItemPtr> all = fixture.transfers.transfers();
            return all.size() == stored + 1 && all.first()->status == TransferStatus::inProgress;
        };
        QTRY_VERIFY_WITH_TIMEOUT(running(), patience);
        const QString liveId = fixture.transfers.transfers().first()->id;

        // Held by the coordinator, not listed.
        QCOMPARE(idsOf(list.items()), storedIds);
        QCOMPARE(screen->isEmpty(), stored == 0);
        QVERIFY(emptiness.isEmpty());

        if (ending == u"arrive") {
            sender.send("cdef");
        } else if (ending == u"leave") {
            sender.close();
        } else {
            fixture.transfers.cancelCurrentReceive();
        }
        QTRY_COMPARE_WITH_TIMEOUT(list.rowCount(), stored + 1, patience);
        QCOMPARE(idsOf(list.items()), QStringList{liveId} + storedIds);
        QCOMPARE(list.data(list.index(0), TransferListModel::StatusRole).toInt(), status);
        QCOMPARE(list.data(list.index(0), TransferListModel::PeerNameRole).toString(),
                 QStringLiteral("Carol"));
        QVERIFY(!screen->isEmpty());
        QCOMPARE(emptiness.size(), stored == 0 ? 1 : 0);
    }

    // A record goes at once, from the list and from the preference file; the others stay in
    // their order. Removing the last one empties the screen.
    void removeOne_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("removed");
        QTest::addRow("the middle one of three") << 3 << 1;
        QTest::addRow("the newest of three") << 3 << 0;
        QTest::addRow("the only one") << 1 << 0;
    }

    void removeOne() {
        QFETCH(int, stored);
        QFETCH(int, removed);
        ServicesFixture fixture;
        QStringList ids = storeHistory(fixture, storedRecords(stored));
        QVERIFY(fixture.start());
        const std::unique_ptr<HistoryController> screen = shownScreen(fixture);
        QAbstractItemModelTester tester(screen->transfers(), reportFailures);
        QSignalSpy emptiness(screen.get(), &HistoryController::isEmptyChanged);

        screen->remove(ids.takeAt(removed));

        QCOMPARE(idsOf(screen->transfers()->items()), ids);
        QCOMPARE(persistedIds(fixture), ids);
        QCOMPARE(screen->isEmpty(), ids.isEmpty());
        QCOMPARE(emptiness.size(), ids.isEmpty() ? 1 : 0);
    }

    // "Clear all" asks first; only a yes clears, and the confirming button's report right
    // after its dialog closed is a yes. With nothing listed there is nothing to ask.
    void clearAll_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("cleared");
        QTest::addRow("answered no") << 3 << QStringList{"no"} << false;
        QTest::addRow("dismissed") << 3 << QStringList{"closed"} << false;
        QTest::addRow("answered yes") << 3 << QStringList{"yes"} << true;
        QTest::addRow("confirmed as the dialog reports it")
            << 3 << QStringList{"closed", "yes"} << true;
        QTest::addRow("a late yes after a no") << 2 << QStringList{"no", "yes"} << false;
    }

    void clearAll() {
        QFETCH(int, stored);
        QFETCH(QStringList, answers);
        QFETCH(bool, cleared);
        ServicesFixture fixture;
        const QStringList ids = storeHistory(fixture, storedRecords(stored));
        QVERIFY(fixture.start());
        const std::unique_ptr<HistoryController> screen = shownScreen(fixture);
        QAbstractItemModelTester tester(screen->transfers(), reportFailures);
        QSignalSpy questions(screen.get(), &HistoryController::clearConfirmationRequested);

        screen->clearAll();
        screen->clearAll();
        QCOMPARE(questions.size(), 1);
        for (const QString &answer : std::as_const(answers)) {
            if (answer == u"closed")
                screen->clearDialogClosed();
            else
                screen->answerClear(answer == u"yes");
        }
        QTest::qWait(20);

        const QStringList left = cleared ? QStringList() : ids;
        QCOMPARE(idsOf(screen->transfers()->items()), left);
        QCOMPARE(persistedIds(fixture), left);
        QCOMPARE(screen->isEmpty(), cleared);

        // The question can be asked again, unless there is nothing left to clear.
        screen->clearAll();
        QCOMPARE(questions.size(), cleared ? 1 : 2);
    }

    // How a row shows its status: the card's word, icon and tone, and the chip's word and
    // tone. Only a running transfer looks different on the two, and only its icon depends on
    // the direction.
    void showsStatus_data() {
        using Model = TransferListModel;
        QTest::addColumn<TransferStatus>("status");
        QTest::addColumn<TransferDirection>("direction");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("chipLabel");
        QTest::addColumn<int>("chipTone");
        const auto receiving = TransferDirection::receiving;
        const auto sending = TransferDirection::sending;
        QTest::addRow("pending") << TransferStatus::pending << receiving << "Pending"
                                 << "hourglass_empty" << int(Model::NeutralTone) << "Pending"
                                 << int(Model::NeutralTone);
        QTest::addRow("receiving")
            << TransferStatus::inProgress << receiving << "In progress"
            << "download" << int(Model::AccentTone) << "Active" << int(Model::BrandTone);
        QTest::addRow("sending") << TransferStatus::inProgress << sending << "In progress"
                                 << "upload" << int(Model::AccentTone) << "Active"
                                 << int(Model::BrandTone);
        QTest::addRow("completed")
            << TransferStatus::completed << sending << "Completed"
            << "check_circle" << int(Model::SuccessTone) << "Done" << int(Model::SuccessTone);
        QTest::addRow("failed") << TransferStatus::failed << receiving << "Failed"
                                << "error" << int(Model::DangerTone) << "Failed"
                                << int(Model::DangerTone);
        QTest::addRow("cancelled")
            << TransferStatus::cancelled << sending << "Cancelled"
            << "cancel" << int(Model::WarningTone) << "Cancelled" << int(Model::WarningTone);
    }

    void showsStatus() {
        QFETCH(TransferStatus, status);
        QFETCH(TransferDirection, direction);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(int, tone);
        QFETCH(QString, chipLabel);
        QFETCH(int, chipTone);
        ServicesFixture fixture;
        TransferItem::Fields record = storedRecords(1).first();
        record.status = status;
        record.direction = direction;
        storeHistory(fixture, {record});
        QVERIFY(fixture.start());
        TransferListModel all(fixture.transfers, {});
        QCOMPARE(all.rowCount(), 1);

        const QModelIndex row = all.index(0);
        const auto role = [&row](const char *name) {
            return row.data(row.model()->roleNames().key(name));
        };
        QCOMPARE(role("statusLabel").toString(), label);
        QCOMPARE(role("statusIcon").toString(), icon);
        QCOMPARE(role("statusTone").toInt(), tone);
        QCOMPARE(role("chipLabel").toString(), chipLabel);
        QCOMPARE(role("chipTone").toInt(), chipTone);
    }
};

QTEST_GUILESS_MAIN(TestHistoryScreen)
#include "tst_history_screen.moc"
