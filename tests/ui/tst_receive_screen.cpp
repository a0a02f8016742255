// The receiving screens' models and the receive screen's state, over real receives: a raw
// sender on loopback talks to the fixture's transfer coordinator, files land in the test's
// folder, and the models follow the coordinator's records as they change.
#include "controllers/home_controller.h"
#include "controllers/receive_controller.h"
#include "models/incoming_request_model.h"
#include "models/transfer_list_model.h"
#include "ui_fixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// Makes the model tester turn a broken model rule into a failure of the running test. The tests
// hang such a tester on the model they watch, so wrong indexes, row counts or insert and remove
// signals fail the test even where no check asks for them.
constexpr auto reportFailures = QAbstractItemModelTester::FailureReportingMode::QtTest;

// Every piece the receiver takes notifies at once, so a test sees each step it sends.
Config stepwiseConfig() {
    Config config = testConfig();
    // testConfig() returns a config by value, so the shorter interval applies only to fixtures
    // built from this copy. With a longer interval, several pieces could fall into one
    // notification and the steps between them would go unseen.
    config.timings.notifyInterval = 0ms;
    return config;
}

// The bytes of all announced files, one after the other; each file has its own letter.
QByteArray contentOf(const QList<FileEntry> &files) {
    // The result is one unbroken stream, so tests cut it by byte position. Files of 4 and 6 bytes
    // give "aaaabbbbbb": left(4) is exactly the first file and mid(4, 2) the start of the second.
    // An empty file adds nothing, yet still uses up its letter.
    QByteArray content;
    for (qsizetype i = 0; i < files.size(); ++i)
        content += QByteArray(files[i].size, char('a' + i));
    return content;
}

// Asks with the sender and accepts the request as the accept dialog would. Nothing when the
// request never arrives or the sender never hears the answer.
IncomingRequestPtr acceptedRequest(FileTransferService &transfers, ScriptedSender &sender,
                                   const QString &senderName, const QList<FileEntry> &files) {
    IncomingRequestPtr request;
    // The handler writes into a local variable by reference, so the connection may not outlive
    // this call. The signal can come only while the event loop runs, which the wait below sees to.
    const QMetaObject::Connection taken =
        QObject::connect(&transfers, &FileTransferService::incomingRequest, &transfers,
                         [&request](const IncomingRequestPtr &incoming) { request = incoming; });
    // The wait is skipped when the asking itself failed, so a dead connection does not cost the
    // full patience.
    const bool asked = sender.request(senderName, files) &&
                       QTest::qWaitFor([&request] { return request != nullptr; }, patience);
    // Done before either return. A later request on the same service, such as the second sender's
    // in the tests with two, would otherwise write into a variable that is gone.
    QObject::disconnect(taken);
    if (!asked)
        return nullptr;
    request->accept();
    // Any answer ends this wait, as the decision's value is not looked at here. Waiting for it
    // means the sender has its answer before a test lets it send content.
    if (!QTest::qWaitFor([&sender] { return sender.decision().has_value(); }, patience))
        return nullptr;
    return request;
}

// A model's items in announced order: the coordinator keeps the newest first.
QList<TransferItemPtr> oldestFirst(QList<TransferItemPtr> items) {
    // The list was passed by value, so reversing it leaves the caller's own list, and the model or
    // service behind it, in the old order.
    std::reverse(items.begin(), items.end());
    return items;
}

QStringList idsOf(const QList<TransferItemPtr> &items) {
    QStringList ids;
    for (const TransferItemPtr &item : items)
        ids.append(item->id);
    return ids;
}

QStringList statusesOf(const QList<TransferItemPtr> &items) {
    QStringList statuses;
    for (const TransferItemPtr &item : items)
        statuses.append(toString(item->status));
    return statuses;
}

QStringList errorsOf(const QList<TransferItemPtr> &items) {
    QStringList errors;
    // An item without an error still adds an empty string, which keeps each position in line with
    // the same position in statusesOf().
    for (const TransferItemPtr &item : items)
        errors.append(item->errorMessage.value_or(QString()));
    return errors;
}

// A column of a model as QML reads it, by the role's name.
QVariantList column(const QAbstractItemModel &model, const QByteArray &roleName) {
    // A reverse lookup from name to role number, so a test also notices when a role is missing
    // from roleNames() or has another name there. An unknown name gives -1 instead of quietly
    // falling back to role 0, the display role.
    const int role = model.roleNames().key(roleName, -1);
    QVariantList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), role));
    return values;
}

// The coordinator's records that pass the test, newest first.
QList<TransferItemPtr> recordsWhere(const FileTransferService &transfers,
                                    const std::function<bool(const TransferItem &)> &test) {
    // The list holds pointers to the service's records and not copies of them, so a status read
    // from it later is the record's status at that time.
    QList<TransferItemPtr> matching;
    for (const TransferItemPtr &item : transfers.transfers()) {
        if (test(*item))
            matching.append(item);
    }
    return matching;
}

QStringList texts(const QVariantList &values) {
    QStringList result;
    for (const QVariant &value : values)
        result.append(value.toString());
    return result;
}

// The receive screen of one accepted request, its inputs set before its services.
std::unique_ptr<ReceiveController> screenFor(ServicesFixture &fixture, const QString &senderName,
                                             const QStringList &ids) {
    // Callers declare the fixture before the screen, so the screen is destroyed first and does not
    // outlast the services it was attached to. It is held by pointer because a QObject can be
    // neither copied nor moved.
    auto screen = std::make_unique<ReceiveController>();
    screen->setSenderName(senderName);
    screen->setTransferIds(ids);
    screen->attach(fixture.registry);
    return screen;
}

} // namespace

// Each test builds its own services, sender and screen as locals, so nothing carries over from one
// test or data row to the next. Signal spies are set up before the step they watch, and results
// that come over the socket are awaited with the event loop running, up to the shared patience.
class TestReceiveScreen : public QObject {
    Q_OBJECT

private slots:
    // ---- The accept dialog's model ---------------------------------------------------

    void requestTexts_data() {
        QTest::addColumn<QList<FileEntry>>("files");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("sizeLabels");

        // Zero takes the plural wording, and the title still carries its count. Only exactly one
        // file switches to the singular title, total and question.
        QTest::addRow("no files") << QList<FileEntry>{} << "Incoming Files (0)"
                                  << QStringLiteral("0 files  ·  0 B")
                                  << "Do you want to receive these files?" << QStringList{};
        QTest::addRow("one file") << QList<FileEntry>{{"report.pdf", 2048}} << "Incoming File"
                                  << QStringLiteral("1 file  ·  2.0 KB")
                                  << "Do you want to receive this file?" << QStringList{"2.0 KB"};
        // The sizes add up to 4739500 bytes, and divided by 1048576 that is 4.52 MB. Units step by
        // 1024: 1000000 bytes are still below one MB and show as 976.6 KB. Bytes have no decimals,
        // KB one and MB two.
        QTest::addRow("six files")
            << QList<FileEntry>{{"a.mov", 1000000}, {"b.jpg", 2000000}, {"c.jpg", 1500000},
                                {"d.txt", 200000},  {"e.txt", 39000},   {"f", 500}}
            << "Incoming Files (6)" << QStringLiteral("6 files  ·  4.52 MB")
            << "Do you want to receive these files?"
            << QStringList{"976.6 KB", "1.91 MB", "1.43 MB", "195.3 KB", "38.1 KB", "500 B"};
    }

    void requestTexts() {
        QFETCH(QList<FileEntry>, files);
        QFETCH(QString, title);
        QFETCH(QString, total);
        QFETCH(QString, question);
        QFETCH(QStringList, sizeLabels);
        // The model needs only a request, so no service or connection is started here; the texts
        // depend on the file list alone.
        IncomingRequestModel dialog(
            std::make_shared<IncomingRequest>(QStringLiteral("Alice's laptop"), files));
        QAbstractItemModelTester tester(&dialog, reportFailures);

        QCOMPARE(dialog.title(), title);
        QCOMPARE(dialog.totalText(), total);
        QCOMPARE(dialog.question(), question);
        QCOMPARE(dialog.senderName(), QStringLiteral("Alice's laptop"));
        QCOMPARE(dialog.rowCount(), files.size());
        QStringList names;
        for (const FileEntry &file : std::as_const(files))
            names.append(file.name);
        // Read by role name, as a QML delegate would. The rows must come in the order of the
        // request, unlike the transfer lists, which put the newest first.
        QCOMPARE(texts(column(dialog, "name")), names);
        QCOMPARE(texts(column(dialog, "sizeLabel")), sizeLabels);
    }

    // ---- Transfer lists ---------------------------------------------------------------

    // The Receive tab lists an accepted transfer's files while they are pending or in
    // progress; each leaves the list as it ends, however it ends.
    void incomingTabFollowsARunningTransfer_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("statuses"); // in announced order
        // The first file is "completed" in each row because its bytes are sent before the ending
        // is chosen. Only the second file's fate differs.
        QTest::addRow("all arrive") << "arrive" << QStringList{"completed", "completed"};
        QTest::addRow("the sender leaves") << "leave" << QStringList{"completed", "failed"};
        QTest::addRow("the user cancels") << "cancel" << QStringList{"completed", "cancelled"};
    }

    void incomingTabFollowsARunningTransfer() {
        QFETCH(QString, ending);
        QFETCH(QStringList, statuses);
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        HomeController home;
        home.attach(fixture.registry);
        TransferListModel &incoming = *home.incomingTransfers();
        QAbstractItemModelTester tester(&incoming, reportFailures);
        // Set up while the list is still empty, so the counts checked at the end cover the whole
        // life of both rows.
        QSignalSpy resets(&incoming, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&incoming, &QAbstractItemModel::rowsRemoved);
        const QList<FileEntry> files{{"first.txt", 4}, {"second.txt", 6}};
        const QByteArray content = contentOf(files);

        ScriptedSender sender(fixture.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), files));
        // There is no dialog until the request has come over the socket, so this wait has to
        // succeed before the next line may use the pointer.
        QTRY_VERIFY_WITH_TIMEOUT(home.acceptDialog(), patience);
        home.acceptDialog()->accept();

        QTRY_COMPARE_WITH_TIMEOUT(incoming.rowCount(), 2, patience);
        QCOMPARE(texts(column(incoming, "fileName")), (QStringList{"second.txt", "first.txt"}));
        // Not a byte of content has been sent, yet the first announced file already counts as in
        // progress while the second waits. With the newest first, the running file is the lower
        // row.
        QCOMPARE(column(incoming, "status"), (QVariantList{int(TransferListModel::Pending),
                                                           int(TransferListModel::InProgress)}));
        QCOMPARE(column(incoming, "receiving"), (QVariantList{true, true}));
        QCOMPARE(texts(column(incoming, "peerName")), (QStringList{"Alice", "Alice"}));

        // These four bytes are exactly first.txt. They complete it, which takes its row away and
        // moves second.txt from pending to in progress before any of its own bytes have come.
        sender.send(content.left(4));
        QTRY_COMPARE_WITH_TIMEOUT(incoming.rowCount(), 1, patience);
        QCOMPARE(texts(column(incoming, "fileName")), QStringList{"second.txt"});
        QCOMPARE(column(incoming, "status"), QVariantList{int(TransferListModel::InProgress)});

        if (ending == QLatin1String("arrive")) {
            sender.send(content.mid(4));
        } else if (ending == QLatin1String("leave")) {
            // Two of the six bytes of second.txt arrive before the connection closes, so the file
            // is cut off in the middle and has to end as failed.
            sender.send(content.mid(4, 2));
            sender.close();
        } else {
            fixture.transfers.cancelCurrentReceive();
        }
        QTRY_COMPARE_WITH_TIMEOUT(incoming.rowCount(), 0, patience);

        // The records are still there: the list dropped them because they ended.
        QCOMPARE(statusesOf(oldestFirst(fixture.transfers.transfers())), statuses);
        // One removal for each file, at the moment it ended. A list that dropped both together, or
        // rebuilt itself, would give another count or a reset, and a view would lose track of its
        // cards.
        QCOMPARE(removals.size(), 2);
        QVERIFY(resets.isEmpty());
        // Holds for the three endings alike: whether the files arrived, the sender left or the
        // user cancelled, the connection does not stay open.
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
    }

    // Progress moves only the running file's row; no row is inserted, removed or reset, so
    // a view keeps each card with its transfer.
    void progressUpdatesItsOwnRow() {
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        // The filter looks only at the direction, so finished files keep their rows. The Receive
        // tab's list drops them, which would make the fixed row numbers below useless.
        TransferListModel received(fixture.transfers, {[](const TransferItem &item) {
                                       return item.direction == TransferDirection::receiving;
                                   }});
        QAbstractItemModelTester tester(&received, reportFailures);
        // In the joined content a.bin takes bytes 0 to 299, b.bin 300 to 499 and c.bin 500 to 599.
        // The cuts below are chosen against these borders.
        const QList<FileEntry> files{{"a.bin", 300}, {"b.bin", 200}, {"c.bin", 100}};
        const QByteArray content = contentOf(files);
        ScriptedSender sender(fixture.config.ports.transfer);
        const IncomingRequestPtr request =
            acceptedRequest(fixture.transfers, sender, QStringLiteral("Alice"), files);
        QVERIFY(request);
        QTRY_COMPARE_WITH_TIMEOUT(received.rowCount(), 3, patience);

        // Rows are newest first: c, b, a.
        const QStringList ids = idsOf(received.items());
        QCOMPARE(ids, idsOf(fixture.transfers.transfers()));
        // A persistent index follows its row if the model moves it and turns invalid if the row is
        // removed or the model reset. Comparing it with the old row number later shows that each
        // row stayed where it was.
        QList<QPersistentModelIndex> rows;
        for (int row = 0; row < received.rowCount(); ++row)
            rows.append(QPersistentModelIndex(received.index(row)));
        // The spies start after the three rows are in place, so the insertions that built the list
        // are not counted against it.
        QSignalSpy changes(&received, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&received, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&received, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&received, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&received, &QAbstractItemModel::rowsMoved);
        QSignalSpy layouts(&received, &QAbstractItemModel::layoutChanged);
        const auto progressOf = [&received](int row) {
            return received.data(received.index(row), TransferListModel::ProgressRole).toDouble();
        };
        // Gathers the rows named by the dataChanged signals so far, each once and in ascending
        // order. A signal carries a first and a last index, so a single one may cover several
        // rows: from row 1 to row 2 it adds both.
        const auto changedRows = [&changes] {
            QList<int> touched;
            for (const QList<QVariant> &change : std::as_const(changes)) {
                const int top = change.at(0).toModelIndex().row();
                const int bottom = change.at(1).toModelIndex().row();
                for (int row = top; row <= bottom; ++row) {
                    if (!touched.contains(row))
                        touched.append(row);
                }
            }
            std::sort(touched.begin(), touched.end());
            return touched;
        };

        // Progress shows on the model's next refresh, on the running row alone.
        sender.send(content.left(100));
        // 100 of the 300 bytes of a.bin, which as the oldest file is row 2. The value and the
        // signal are awaited separately, as the record can be ahead of the model's announcement.
        QTRY_COMPARE_WITH_TIMEOUT(progressOf(2), 1.0 / 3.0, patience);
        QTRY_COMPARE_WITH_TIMEOUT(changedRows(), QList<int>{2}, patience);
        QCOMPARE(
            received.data(received.index(2), TransferListModel::TransferredLabelRole).toString(),
            QStringLiteral("100 B"));

        // The 250 bytes cross a border: 200 complete a.bin and 50 go to b.bin, which then stands
        // at 50 of 200, or 0.25. c.bin has received nothing.
        sender.send(content.mid(100, 250));
        QTRY_COMPARE_WITH_TIMEOUT(progressOf(1), 0.25, patience);
        QCOMPARE(progressOf(2), 1.0);
        QCOMPARE(received.data(received.index(2), TransferListModel::StatusRole).toInt(),
                 int(TransferListModel::Completed));
        QCOMPARE(progressOf(0), 0.0);
        // The spy is not cleared between steps, so this is the set of rows touched since the first
        // byte. Row 0 must be missing from it, as its file has not begun.
        QTRY_COMPARE_WITH_TIMEOUT(changedRows(), (QList<int>{1, 2}), patience);

        QVERIFY(resets.isEmpty());
        QVERIFY(inserts.isEmpty());
        QVERIFY(removals.isEmpty());
        QVERIFY(moves.isEmpty());
        QVERIFY(layouts.isEmpty());
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(rows[row].row(), row);
            QCOMPARE(rows[row].data(TransferListModel::IdRole).toString(), ids[row]);
        }

        // The last 150 bytes of b.bin and the 100 of c.bin. Row 0 changes from here on, so the set
        // of changed rows is not compared again; only the order and the absence of a reset still
        // are.
        sender.send(content.mid(350));
        QTRY_COMPARE_WITH_TIMEOUT(statusesOf(received.items()),
                                  (QStringList{"completed", "completed", "completed"}), patience);
        QVERIFY(resets.isEmpty());
        QCOMPARE(idsOf(received.items()), ids);
    }

    // Speed and time left move with the clock: they refresh while a row is in progress,
    // and stop once nothing is.
    void clockRolesRefreshOnlyWhileInProgress() {
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        TransferListModel received(fixture.transfers, {[](const TransferItem &item) {
                                       return item.direction == TransferDirection::receiving;
                                   }});
        QAbstractItemModelTester tester(&received, reportFailures);
        QSignalSpy changes(&received, &QAbstractItemModel::dataChanged);
        const auto clockRefreshes = [&changes] {
            // A refresh names the roles that move with the clock; a record's change names none.
            return std::count_if(changes.begin(), changes.end(), [](const QList<QVariant> &change) {
                // The third argument of dataChanged is the list of changed roles, and an empty
                // list means that any role may have changed. Looking for both clock roles by name
                // therefore leaves out the signals that come from a record's change.
                const QList<int> roles = change.at(2).value<QList<int>>();
                return roles.contains(TransferListModel::SpeedLabelRole) &&
                       roles.contains(TransferListModel::EtaLabelRole);
            });
        };
        const QList<FileEntry> files{{"slow.bin", 10}};
        ScriptedSender sender(fixture.config.ports.transfer);
        QVERIFY(acceptedRequest(fixture.transfers, sender, QStringLiteral("Alice"), files));
        sender.send(contentOf(files).left(3));

        // Nothing moves now, yet the running row is refreshed again and again.
        QTRY_VERIFY_WITH_TIMEOUT(clockRefreshes() >= 3, patience);

        sender.send(contentOf(files).mid(3));
        QTRY_COMPARE_WITH_TIMEOUT(statusesOf(received.items()), QStringList{"completed"}, patience);
        // Counted once the file has ended, then again after three refresh intervals. A timer left
        // running would have fired in that time and raised the count.
        const auto refreshesAtTheEnd = clockRefreshes();
        QTest::qWait(3 * TransferListModel::refreshIntervalMs);
        QCOMPARE(clockRefreshes(), refreshesAtTheEnd);
    }

    // This device's own sends are never listed as incoming, even while it also receives.
    void outgoingTransfersNeverListedAsIncoming() {
        // Two full sets of services run in this one process and reach each other over loopback.
        // The device's list is the one under test; the peer is there only to take what the device
        // sends.
        ServicesFixture device(std::make_shared<NoNetwork>(), stepwiseConfig());
        ServicesFixture peer(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(device.start(QStringLiteral("Ann")));
        QVERIFY(peer.start(QStringLiteral("Ben")));
        HomeController home;
        home.attach(device.registry);
        TransferListModel &incoming = *home.incomingTransfers();
        QAbstractItemModelTester tester(&incoming, reportFailures);
        QSignalSpy inserts(&incoming, &QAbstractItemModel::rowsInserted);

        // Something to receive, so the list is not empty by accident.
        const QList<FileEntry> inbound{{"inbound.txt", 5}};
        ScriptedSender sender(device.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Carol"), inbound));
        QTRY_VERIFY_WITH_TIMEOUT(home.acceptDialog(), patience);
        home.acceptDialog()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(incoming.rowCount(), 1, patience);
        // From here on the list is compared with this id and not just with a row count, so an
        // outgoing file that took the inbound one's place would be noticed.
        const QString inboundId = incoming.items().first()->id;

        IncomingRequestPtr atPeer;
        connect(&peer.transfers, &FileTransferService::incomingRequest, this,
                [&atPeer](const IncomingRequestPtr &request) { atPeer = request; });
        const QString outboundPath = device.dir.filePath(QStringLiteral("outbound.txt"));
        QFile outbound(outboundPath);
        QVERIFY(outbound.open(QIODevice::WriteOnly));
        QCOMPARE(outbound.write("twelve bytes"), qint64(12));
        outbound.close();
        // The task is kept in a variable and polled instead of being awaited here. It can finish
        // only after the peer accepts, which happens further down in this same function, so
        // waiting at this point would block the step it depends on.
        const QCoro::Task<> sending = device.transfers.sendFiles(
            {FileSource::fromPath(outboundPath)}, [](const QList<TransferItemPtr> &) {},
            DeviceInfo{.id = QStringLiteral("ben"),
                       .name = QStringLiteral("Ben"),
                       .ip = QStringLiteral("127.0.0.1"),
                       .port = peer.config.ports.transfer,
                       .isReceiving = true,
                       .platform = QStringLiteral("linux")});
        QTRY_VERIFY_WITH_TIMEOUT(atPeer, patience);
        // The peer has the request but has not answered, and the device already counts as sending.
        // The list is checked in this state as well as after the send has completed.
        QVERIFY(device.transfers.isSending());
        QCOMPARE(idsOf(incoming.items()), QStringList{inboundId});

        atPeer->accept();
        QTRY_VERIFY_WITH_TIMEOUT(sending.isReady(), patience);
        const QList<TransferItemPtr> sent =
            recordsWhere(device.transfers, [](const TransferItem &item) {
                return item.direction == TransferDirection::sending;
            });
        QCOMPARE(statusesOf(sent), QStringList{"completed"});
        QCOMPARE(idsOf(incoming.items()), QStringList{inboundId});

        sender.send(contentOf(inbound));
        QTRY_COMPARE_WITH_TIMEOUT(incoming.rowCount(), 0, patience);
        // Only the inbound file was ever inserted. This also catches an outgoing row that came and
        // went between two of the checks above.
        QCOMPARE(inserts.size(), 1);
    }

    // ---- The receive screen -----------------------------------------------------------

    // Until every file has ended the screen reports receiving, counts what has arrived, and
    // leaving it asks whether to cancel.
    void whileReceiving_data() {
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<double>("fraction");
        // Files of 4, 6 and 10 bytes.
        QTest::addRow("nothing yet") << 0 << "0 / 3 files"
                                     << "0%" << 0.0;
        QTest::addRow("part of the first") << 2 << "0 / 3 files"
                                           << "10%" << 0.1;
        // 7 of 20 bytes are 35%: 4 complete the first file and 3 go into the second. The
        // percentage follows bytes, while the count goes up only when a file is whole.
        QTest::addRow("first done, part of the second") << 7 << "1 / 3 files"
                                                        << "35%" << 0.35;
        QTest::addRow("two done") << 10 << "2 / 3 files"
                                  << "50%" << 0.5;
        // 19 of 20 bytes complete the files of 4 and 6 and leave the last at 9 of 10, so it still
        // counts as missing and the screen must still say that it is receiving.
        QTest::addRow("one byte short") << 19 << "2 / 3 files"
                                        << "95%" << 0.95;
    }

    void whileReceiving() {
        QFETCH(int, sent);
        QFETCH(QString, countText);
        QFETCH(QString, percentText);
        QFETCH(double, fraction);
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        const QList<FileEntry> files{{"a.txt", 4}, {"b.txt", 6}, {"c.txt", 10}};
        ScriptedSender sender(fixture.config.ports.transfer);
        const IncomingRequestPtr request =
            acceptedRequest(fixture.transfers, sender, QStringLiteral("Alice"), files);
        QVERIFY(request);
        const auto screen = screenFor(fixture, request->senderName, *request->transferIds());
        QAbstractItemModelTester tester(screen->transfers(), reportFailures);
        QSignalSpy closes(screen.get(), &ReceiveController::closeRequested);
        QSignalSpy confirmations(screen.get(), &ReceiveController::cancelConfirmationRequested);

        sender.send(contentOf(files).left(sent));

        // The percentage and the count are awaited one after the other because they come from the
        // socket. The values checked after them are derived from the same records and need no wait
        // of their own.
        QTRY_COMPARE_WITH_TIMEOUT(screen->percentText(), percentText, patience);
        QTRY_COMPARE_WITH_TIMEOUT(screen->countText(), countText, patience);
        QCOMPARE(screen->fraction(), fraction);
        QCOMPARE(screen->phase(), ReceiveController::Receiving);
        QVERIFY(!screen->allDone());
        QCOMPARE(screen->title(), QStringLiteral("Receiving Files"));
        QCOMPARE(screen->subtitle(), QStringLiteral("From Alice"));
        QCOMPARE(screen->transfers()->rowCount(), 3);

        // Leaving in the middle of a transfer only asks. The screen neither closes nor cancels by
        // itself; cancelTransfer() is a separate call for after the user has confirmed.
        screen->leave();
        QCOMPARE(confirmations.size(), 1);
        QVERIFY(closes.isEmpty());

        // Ends the receive while the screen and the services are still alive. allDone() means that
        // each file has ended, so it turns true here although the files did not arrive.
        sender.close();
        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
    }

    // Once every file has ended the header tells how it went, a screen reader hears it once
    // (with the reason when a file did not arrive), and leaving closes the screen.
    void endStates_data() {
        QTest::addColumn<QList<FileEntry>>("files");
        QTest::addColumn<int>("sent"); // the sender leaves when this is short of the total
        QTest::addColumn<ReceiveController::Phase>("phase");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<double>("fraction");

        const QList<FileEntry> three{{"a.txt", 5}, {"b.txt", 3}, {"c.txt", 10}};
        // 12 bytes are 5 and 3 for two whole files and 4 of the third file's 10. Of 18 in total
        // that is 0.667, shown as 67%. The bytes of the broken file stay in the percentage but not
        // in the count.
        QTest::addRow("the sender leaves during the third file")
            << three << 12 << ReceiveController::Interrupted << "Transfer Interrupted"
            << "2 of 3 files received"
            << "2 / 3 files"
            << "67%" << 12.0 / 18.0;
        QTest::addRow("the sender leaves during the first file")
            << QList<FileEntry>{{"a.txt", 6}, {"b.txt", 4}} << 3 << ReceiveController::Interrupted
            << "Transfer Interrupted"
            << "0 of 2 files received"
            << "0 / 2 files"
            << "30%" << 0.3;
        // The empty first file is done without any content, so it counts as received. The empty
        // last one comes after the interrupted file and is not reached, hence 1 of 3. 3 of 8 bytes
        // are 0.375, rounded to 38%.
        QTest::addRow("empty files around one the sender leaves")
            << QList<FileEntry>{{"a.txt", 0}, {"b.txt", 8}, {"c.txt", 0}} << 3
            << ReceiveController::Interrupted << "Transfer Interrupted"
            << "1 of 3 files received"
            << "1 / 3 files"
            << "38%" << 0.375;
        QTest::addRow("all arrive")
            << three << 18 << ReceiveController::Complete << "Transfer Complete"
            << "3 of 3 files received"
            << "3 / 3 files"
            << "100%" << 1.0;
        QTest::addRow("one file arrives") << QList<FileEntry>{{"a.txt", 7}} << 7
                                          << ReceiveController::Complete << "Transfer Complete"
                                          << "1 of 1 files received"
                                          << "1 / 1 files"
                                          << "100%" << 1.0;
        // With a total of zero bytes the fraction is 0 and the text "0%", though the transfer is
        // complete. Whether a receive has succeeded must therefore be read from the phase and not
        // from the fraction.
        QTest::addRow("only empty files") << QList<FileEntry>{{"a.txt", 0}, {"b.txt", 0}} << 0
                                          << ReceiveController::Complete << "Transfer Complete"
                                          << "2 of 2 files received"
                                          << "2 / 2 files"
                                          << "0%" << 0.0;
    }

    void endStates() {
        QFETCH(QList<FileEntry>, files);
        QFETCH(int, sent);
        QFETCH(ReceiveController::Phase, phase);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, countText);
        QFETCH(QString, percentText);
        QFETCH(double, fraction);
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        ScriptedSender sender(fixture.config.ports.transfer);
        const IncomingRequestPtr request =
            acceptedRequest(fixture.transfers, sender, QStringLiteral("Alice"), files);
        QVERIFY(request);
        // Empty files have all arrived before the screen opens; it says so as it opens.
        QSignalSpy spoken(fixture.registry.announcer(), &Announcer::said);
        const auto screen = screenFor(fixture, request->senderName, *request->transferIds());
        QAbstractItemModelTester tester(screen->transfers(), reportFailures);
        QSignalSpy closes(screen.get(), &ReceiveController::closeRequested);
        QSignalSpy confirmations(screen.get(), &ReceiveController::cancelConfirmationRequested);

        const QByteArray content = contentOf(files);
        sender.send(content.left(sent));
        // Only a sender that is short of the total leaves early. With nothing but empty files both
        // sides are 0, so the connection is left open and the receive ends by itself.
        if (sent < content.size())
            sender.close();

        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
        QCOMPARE(screen->phase(), phase);
        QCOMPARE(screen->title(), title);
        QCOMPARE(screen->subtitle(), subtitle);
        QCOMPARE(screen->countText(), countText);
        QCOMPARE(screen->percentText(), percentText);
        QCOMPARE(screen->fraction(), fraction);
        // The announcement may follow the change of state a little later, so it is awaited. The
        // first argument of the signal is the spoken text.
        QTRY_COMPARE(spoken.size(), 1);
        const QString heard = spoken[0][0].toString();
        const QString header = title + QStringLiteral(". ") + subtitle + QLatin1Char('.');
        // A complete transfer is spoken as the bare header, such as "Transfer Complete. 3 of 3
        // files received." Otherwise a space and more text must follow, which is the reason. Its
        // wording is not fixed here, only that there is some.
        if (phase == ReceiveController::Complete)
            QCOMPARE(heard, header);
        else
            QVERIFY2(heard.startsWith(header + QLatin1Char(' ')), qPrintable(heard));

        // Once all has ended, the same leave() that asked for a confirmation during the transfer
        // closes the screen at once.
        screen->leave();
        QCOMPARE(closes.size(), 1);
        QVERIFY(confirmations.isEmpty());
    }

    // Another request received at the same time never shows on this request's screen, and
    // its files running on do not bring this screen back to receiving.
    void otherRequestsNeverAppear() {
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        const QList<FileEntry> ours{{"ours-1.txt", 3}, {"ours-2.txt", 3}};
        const QList<FileEntry> theirs{{"theirs.txt", 5}};
        ScriptedSender alice(fixture.config.ports.transfer);
        const IncomingRequestPtr request =
            acceptedRequest(fixture.transfers, alice, QStringLiteral("Alice"), ours);
        QVERIFY(request);
        // Services last here, as a view may set them after the other inputs.
        auto screen = std::make_unique<ReceiveController>();
        screen->attach(fixture.registry);
        screen->setSenderName(request->senderName);
        screen->setTransferIds(*request->transferIds());
        QAbstractItemModelTester tester(screen->transfers(), reportFailures);
        const QStringList ourIds = idsOf(screen->transfers()->items());
        // The request keeps its ids in announced order while the list has the newest first, so one
        // of them is turned round before they are compared.
        QCOMPARE(idsOf(oldestFirst(screen->transfers()->items())), *request->transferIds());
        QSignalSpy inserts(screen->transfers(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(screen->transfers(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(screen->transfers(), &QAbstractItemModel::modelReset);
        // One of 6 bytes, 16.7%, shown as 17%. This value has to stay as it is while the other
        // request moves.
        alice.send(contentOf(ours).left(1));
        QTRY_COMPARE_WITH_TIMEOUT(screen->percentText(), QStringLiteral("17%"), patience);

        ScriptedSender bob(fixture.config.ports.transfer);
        const IncomingRequestPtr other =
            acceptedRequest(fixture.transfers, bob, QStringLiteral("Bob"), theirs);
        QVERIFY(other);
        const auto bytesOfTheirs = [&fixture, &other] {
            const QList<TransferItemPtr> records =
                recordsWhere(fixture.transfers, [&other](const TransferItem &item) {
                    return other->transferIds()->contains(item.id);
                });
            // Gives -1 unless exactly one record belongs to the other request. No expected byte
            // count is negative, so a missing or doubled record fails the wait instead of passing
            // as zero progress.
            return records.size() == 1 ? records.first()->bytesTransferred : -1;
        };
        bob.send(contentOf(theirs).left(2));
        QTRY_COMPARE_WITH_TIMEOUT(bytesOfTheirs(), qint64(2), patience);
        QCOMPARE(idsOf(screen->transfers()->items()), ourIds);
        QCOMPARE(screen->countText(), QStringLiteral("0 / 2 files"));
        QCOMPARE(screen->percentText(), QStringLiteral("17%"));

        alice.send(contentOf(ours).mid(1));
        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
        QCOMPARE(screen->phase(), ReceiveController::Complete);
        // The service as a whole is still receiving, as Bob's file stands at 2 of 5 bytes. The
        // screen must judge by its own ids, since asking the service would bring it back to
        // receiving.
        QVERIFY(fixture.transfers.isReceiving());

        bob.send(contentOf(theirs).mid(2, 1));
        QTRY_COMPARE_WITH_TIMEOUT(bytesOfTheirs(), qint64(3), patience);
        QCOMPARE(screen->phase(), ReceiveController::Complete);
        QCOMPARE(screen->subtitle(), QStringLiteral("2 of 2 files received"));
        QCOMPARE(screen->percentText(), QStringLiteral("100%"));
        QCOMPARE(idsOf(screen->transfers()->items()), ourIds);

        // Bob leaves with 3 of 5 bytes delivered, so his file ends without having arrived. That
        // must not turn this screen from complete to interrupted.
        bob.close();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.transfers.isReceiving(), patience);
        QCOMPARE(screen->phase(), ReceiveController::Complete);
        QCOMPARE(idsOf(screen->transfers()->items()), ourIds);
        QVERIFY(inserts.isEmpty());
        QVERIFY(removals.isEmpty());
        QVERIFY(resets.isEmpty());

        // Given other ids, the list drops the rows it let in for the ids before.
        screen->setTransferIds(*other->transferIds());
        // Done last because it replaces the rows on purpose, after the spies have shown that
        // nothing else did. Bob's file has ended by now and is still listed, as the screen picks
        // its rows by id and not by status.
        QCOMPARE(idsOf(screen->transfers()->items()), *other->transferIds());
    }

    // A confirmed cancel ends the receive: what had not arrived is cancelled and its
    // partial file deleted; a file that had arrived stays.
    void cancelTransfer_data() {
        QTest::addColumn<int>("sent");
        QTest::addColumn<QStringList>("statuses"); // in announced order
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("filesLeft");
        QTest::addColumn<QString>("subtitle");
        // Two files of 10 bytes.
        const QString cancelled = QStringLiteral("Transfer cancelled.");
        QTest::addRow("during the first file")
            << 4 << QStringList{"cancelled", "cancelled"} << QStringList{cancelled, cancelled}
            << QStringList{} << "0 of 2 files received";
        // 13 bytes are the whole first file and 3 bytes of the second. The first keeps its status,
        // has no error message and stays in the folder; only the second is cancelled and
        // disappears.
        QTest::addRow("during the second file")
            << 13 << QStringList{"completed", "cancelled"} << QStringList{QString(), cancelled}
            << QStringList{"first.bin"} << "1 of 2 files received";
    }

    void cancelTransfer() {
        QFETCH(int, sent);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, filesLeft);
        QFETCH(QString, subtitle);
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        const QList<FileEntry> files{{"first.bin", 10}, {"second.bin", 10}};
        ScriptedSender sender(fixture.config.ports.transfer);
        const IncomingRequestPtr request =
            acceptedRequest(fixture.transfers, sender, QStringLiteral("Alice"), files);
        QVERIFY(request);
        const auto screen = screenFor(fixture, request->senderName, *request->transferIds());
        QAbstractItemModelTester tester(screen->transfers(), reportFailures);
        QSignalSpy confirmations(screen.get(), &ReceiveController::cancelConfirmationRequested);
        sender.send(contentOf(files).left(sent));
        // The two files make 20 bytes, so each byte is worth 5%: 4 bytes give "20%" and 13 give
        // "65%". Waiting for this makes sure the cancel strikes at the intended point.
        QTRY_COMPARE_WITH_TIMEOUT(screen->percentText(), QStringLiteral("%1%").arg(sent * 5),
                                  patience);
        // These are the live records, fetched before the cancel and read again after it. Their new
        // statuses and errors show up through the same pointers.
        const QList<TransferItemPtr> records = oldestFirst(screen->transfers()->items());
        // A file has its name once it is whole, and none before.
        for (const TransferItemPtr &record : records) {
            // Checked while the second file, or even the first, is still incomplete: a path is
            // present exactly when the file is completed, and then a file really exists there.
            QCOMPARE(record->savePath.has_value(), record->status == TransferStatus::completed);
            QVERIFY(!record->savePath || QFile::exists(*record->savePath));
        }

        screen->leave();
        QCOMPARE(confirmations.size(), 1);
        screen->cancelTransfer();

        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
        QCOMPARE(screen->phase(), ReceiveController::Interrupted);
        QCOMPARE(screen->title(), QStringLiteral("Transfer Interrupted"));
        QCOMPARE(screen->subtitle(), subtitle);
        QCOMPARE(statusesOf(records), statuses);
        QCOMPARE(errorsOf(records), errors);
        // Hidden files are listed too, so a partial file left behind under a name starting with a
        // dot would make the comparison fail.
        QCOMPARE(QDir(fixture.saveFolder()).entryList(QDir::Files | QDir::Hidden), filesLeft);
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
    }

    // Each receive screen cancels its own request, also when a later request is receiving
    // beside it (or has already ended): the other one is left alone.
    void cancelStopsOnlyThisRequest_data() {
        QTest::addColumn<bool>("laterStillRunning");
        QTest::addRow("the later request still receiving") << true;
        QTest::addRow("the later request already done") << false;
    }

    void cancelStopsOnlyThisRequest() {
        QFETCH(bool, laterStillRunning);
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        const QList<FileEntry> earlierFiles{{"earlier.bin", 10}};
        const QList<FileEntry> laterFiles{{"later.bin", 10}};
        ScriptedSender earlierSender(fixture.config.ports.transfer);
        const IncomingRequestPtr earlier = acceptedRequest(fixture.transfers, earlierSender,
                                                           QStringLiteral("Alice"), earlierFiles);
        QVERIFY(earlier);
        ScriptedSender laterSender(fixture.config.ports.transfer);
        const IncomingRequestPtr later =
            acceptedRequest(fixture.transfers, laterSender, QStringLiteral("Bob"), laterFiles);
        QVERIFY(later);
        const auto earlierScreen = screenFor(fixture, earlier->senderName, *earlier->transferIds());
        const auto laterScreen = screenFor(fixture, later->senderName, *later->transferIds());
        earlierSender.send(contentOf(earlierFiles).left(4));
        // Four bytes leave the later file running at 40%, ten complete it. That is the difference
        // between the two data rows.
        laterSender.send(contentOf(laterFiles).left(laterStillRunning ? 4 : 10));
        QTRY_COMPARE_WITH_TIMEOUT(earlierScreen->percentText(), QStringLiteral("40%"), patience);
        // The expected value is the opposite of the flag: when the later request is meant to be
        // running, allDone() must be false, and otherwise the test waits until it is true.
        QTRY_COMPARE_WITH_TIMEOUT(laterScreen->allDone(), !laterStillRunning, patience);

        earlierScreen->cancelTransfer();

        QTRY_VERIFY_WITH_TIMEOUT(earlierScreen->allDone(), patience);
        QCOMPARE(statusesOf(earlierScreen->transfers()->items()), QStringList{"cancelled"});
        QVERIFY(!QFile::exists(QDir(fixture.saveFolder()).filePath(QStringLiteral("earlier.bin"))));
        if (laterStillRunning) {
            QVERIFY(!laterScreen->allDone());
            // Sends the remaining 6 bytes after the other request was cancelled. The file can
            // complete only if its connection and its partial data survived that cancel.
            laterSender.send(contentOf(laterFiles).mid(4));
        }
        // Where the later request was already done this holds at once, and the phase check then
        // shows that the cancel did not change a finished result.
        QTRY_VERIFY_WITH_TIMEOUT(laterScreen->allDone(), patience);
        QCOMPARE(laterScreen->phase(), ReceiveController::Complete);
    }

    // A received file goes to the desktop's opener as it is, without waiting for it.
    void openFileHandsThePathToTheOpener() {
        ServicesFixture fixture(std::make_shared<NoNetwork>(), stepwiseConfig());
        QVERIFY(fixture.start());
        // The space in the name matters: the path must reach the opener unchanged, without quoting
        // or percent-encoding.
        const QList<FileEntry> files{{"holiday photo.jpg", 6}};
        ScriptedSender sender(fixture.config.ports.transfer);
        const IncomingRequestPtr request =
            acceptedRequest(fixture.transfers, sender, QStringLiteral("Alice"), files);
        QVERIFY(request);
        const auto screen = screenFor(fixture, request->senderName, *request->transferIds());
        sender.send(contentOf(files));
        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
        // Taken from the model's role, the same value a view would hand back to openFile() when a
        // card is pressed.
        const QString path = texts(column(*screen->transfers(), "savePath")).first();
        QCOMPARE(path, QDir(fixture.saveFolder()).filePath(QStringLiteral("holiday photo.jpg")));

        screen->openFile(path);
        // An empty path, such as that of a file that has not arrived, is dropped. The opener's
        // list below must hold the one real path and nothing else.
        screen->openFile(QString());

        QCOMPARE(fixture.opener->opened, QStringList{path});
    }
};

// No window is opened, as only controllers and models are tested, so the core application is
// enough. It still provides the event loop that the sockets and timers need.
QTEST_GUILESS_MAIN(TestReceiveScreen)
#include "tst_receive_screen.moc"
