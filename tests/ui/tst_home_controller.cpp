// The home screen's frame: the shown tab is the receiving mode, shared files lead to the
// Send tab, and closing the screen ends receiving mode. Incoming requests, sent by a raw
// sender over loopback, are asked about one at a time and lead to the receive screen.
#include "home_controller.h"
#include "incoming_request_model.h"
#include "ui_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>

using namespace wendrift;
using namespace wendrift::test;

namespace {

FileSource sharedFile(const QString &name) {
    return FileSource{.name = name, .size = 3};
}

QStringList namesOf(const QList<FileSource> &files) {
    QStringList names;
    for (const FileSource &file : files)
        names << file.name;
    return names;
}

// The coordinator's records oldest first, which for one request is its announced order.
QList<TransferItemPtr> oldestFirst(const FileTransferService &transfers) {
    QList<TransferItemPtr> items = transfers.transfers();
    std::reverse(items.begin(), items.end());
    return items;
}

QByteArray contentOf(const QList<FileEntry> &files) {
    qint64 total = 0;
    for (const FileEntry &file : files)
        total += file.size;
    return QByteArray(total, 'x');
}

} // namespace

class TestHomeController : public QObject {
    Q_OBJECT

private:
    // Services as after the start: discovery has this device's record and the transfer
    // coordinator listens on loopback.
    static std::unique_ptr<ServicesFixture> startedServices(Config config = testConfig()) {
        auto fixture = std::make_unique<ServicesFixture>(std::make_shared<NoNetwork>(), config);
        if (!fixture->start())
            return {};
        return fixture;
    }

    static bool isReceiving(const ServicesFixture &fixture) {
        return fixture.discovery.selfDevice()->isReceiving;
    }

    static std::unique_ptr<HomeController> homeOver(ServicesFixture &fixture) {
        auto home = std::make_unique<HomeController>();
        home->setServices(&fixture.registry);
        return home;
    }

private slots:
    // At launch the Receive tab shows, and receiving mode goes on once the screen is drawn.
    void launch() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        QCOMPARE(home->currentTab(), int(HomeController::Receive));
        QVERIFY(!isReceiving(*fixture));

        home->firstFrameDrawn();

        QCOMPARE(home->currentTab(), int(HomeController::Receive));
        QVERIFY(isReceiving(*fixture));
    }

    void tabChanges_data() {
        QTest::addColumn<bool>("receivingBefore");
        QTest::addColumn<QStringList>(
            "steps"); // "tap N" = switchTab(N), "drag N" = onPageChanged(N)
        QTest::addColumn<int>("expectedTab");
        QTest::addColumn<int>("tabChanges");
        QTest::addColumn<bool>("receivingAfter");
        QTest::addRow("tap Send") << true << QStringList{"tap 1"} << 1 << 1 << false;
        QTest::addRow("tap Send, then Receive")
            << true << QStringList{"tap 1", "tap 0"} << 0 << 2 << true;
        QTest::addRow("drag to Send") << true << QStringList{"drag 1"} << 1 << 1 << false;
        QTest::addRow("drag to Send and back")
            << true << QStringList{"drag 1", "drag 0"} << 0 << 2 << true;
        QTest::addRow("tap Send, drag back")
            << true << QStringList{"tap 1", "drag 0"} << 0 << 2 << true;
        // Nothing happens for the tab already shown, so a mode changed behind the
        // controller's back stays as it is.
        QTest::addRow("tap the shown tab") << false << QStringList{"tap 0"} << 0 << 0 << false;
        QTest::addRow("page settles on the shown tab")
            << false << QStringList{"drag 0"} << 0 << 0 << false;
    }

    void tabChanges() {
        QFETCH(bool, receivingBefore);
        QFETCH(QStringList, steps);
        QFETCH(int, expectedTab);
        QFETCH(int, tabChanges);
        QFETCH(bool, receivingAfter);
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        fixture->discovery.setReceivingMode(receivingBefore);
        QSignalSpy changes(home.get(), &HomeController::currentTabChanged);

        for (const QString &step : std::as_const(steps)) {
            const int index = step.section(QLatin1Char(' '), 1).toInt();
            if (step.startsWith(QStringLiteral("tap")))
                home->switchTab(index);
            else
                home->onPageChanged(index);
        }

        QCOMPARE(home->currentTab(), expectedTab);
        QCOMPARE(changes.size(), tabChanges);
        QCOMPARE(isReceiving(*fixture), receivingAfter);
    }

    // Files handed in before the screen existed show the Send tab at once; receiving mode
    // stays off.
    void sharedFilesWaitingAtLaunch() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        fixture->shareIntent.addPendingFiles({sharedFile("a.txt"), sharedFile("b.txt")});
        auto home = homeOver(*fixture);

        home->firstFrameDrawn();

        QCOMPARE(home->currentTab(), int(HomeController::Send));
        QCOMPARE(namesOf(home->sharedFiles()), (QStringList{"a.txt", "b.txt"}));
        QVERIFY(!fixture->shareIntent.hasPendingFiles());
        QVERIFY(!isReceiving(*fixture));
    }

    // A later hand-over replaces the files still waiting, and brings back the Send tab.
    void laterHandOverReplacesWaitingFiles() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy filesChanged(home.get(), &HomeController::waitingFilesChanged);

        fixture->shareIntent.addPendingFiles({sharedFile("first.txt")});
        QCOMPARE(home->currentTab(), int(HomeController::Send));
        home->switchTab(HomeController::Receive);
        fixture->shareIntent.addPendingFiles({sharedFile("second.txt")});

        QCOMPARE(namesOf(home->sharedFiles()), QStringList{"second.txt"});
        QCOMPARE(filesChanged.size(), 2);
        QCOMPARE(home->currentTab(), int(HomeController::Send));
        QVERIFY(!isReceiving(*fixture));
    }

    void closingEndsReceivingMode() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QVERIFY(isReceiving(*fixture));

        home.reset();

        QVERIFY(!isReceiving(*fixture));
        fixture->shareIntent.addPendingFiles({sharedFile("late.txt")});
        QVERIFY(fixture->shareIntent.hasPendingFiles());
    }

    // ---- Incoming requests ------------------------------------------------------------

    // A request brings the Receive tab to the front, and with it receiving mode, before
    // its dialog shows.
    void requestShowsTheReceiveTabFirst_data() {
        QTest::addColumn<int>("shownTab");
        QTest::addColumn<QStringList>("events");
        QTest::addRow("Send tab shown")
            << int(HomeController::Send) << QStringList{"tab 0", "dialog"};
        QTest::addRow("Receive tab shown") << int(HomeController::Receive) << QStringList{"dialog"};
    }

    void requestShowsTheReceiveTabFirst() {
        QFETCH(int, shownTab);
        QFETCH(QStringList, events);
        auto fixture = startedServices();
        QVERIFY(fixture);
        QStringList seen;
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        home->switchTab(shownTab);
        QCOMPARE(isReceiving(*fixture), shownTab == HomeController::Receive);
        connect(home.get(), &HomeController::currentTabChanged, home.get(),
                [&seen, &home] { seen << QStringLiteral("tab %1").arg(home->currentTab()); });
        connect(home.get(), &HomeController::acceptDialogChanged, home.get(), [&seen, &home] {
            seen << (home->acceptDialog() ? QStringLiteral("dialog") : QStringLiteral("no dialog"));
        });

        RawSender sender(fixture->config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), {{QStringLiteral("photo.jpg"), 4}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), loopbackWaitMs);

        QCOMPARE(seen, events);
        QCOMPARE(home->currentTab(), int(HomeController::Receive));
        QVERIFY(isReceiving(*fixture));
        QVERIFY(home->isAcceptDialogOpen());
        QCOMPARE(home->acceptDialog()->senderName(), QStringLiteral("Alice"));
        QCOMPARE(home->acceptDialog()->fileCount(), 1);
        QVERIFY(!sender.decision());

        home->acceptDialog()->decline();
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), 0, loopbackWaitMs);
    }

    // The dialog's answer reaches the sender; an accepted request with files opens the
    // receive screen for its records, in announced order.
    void answer_data() {
        QTest::addColumn<QList<FileEntry>>("files");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("decision");
        QTest::addColumn<QStringList>("records"); // file names, in announced order
        QTest::addColumn<bool>("screenOpens");
        const QList<FileEntry> three{{"notes.txt", 5}, {"photo.jpg", 3}, {"empty.log", 0}};
        QTest::addRow("accepted") << three << true << 1
                                  << QStringList{"notes.txt", "photo.jpg", "empty.log"} << true;
        QTest::addRow("declined") << three << false << 0 << QStringList{} << false;
        QTest::addRow("accepted without files")
            << QList<FileEntry>{} << true << 1 << QStringList{} << false;
    }

    void answer() {
        QFETCH(QList<FileEntry>, files);
        QFETCH(bool, accept);
        QFETCH(int, decision);
        QFETCH(QStringList, records);
        QFETCH(bool, screenOpens);
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy screens(home.get(), &HomeController::receiveScreenRequested);
        QSignalSpy tabChanges(home.get(), &HomeController::currentTabChanged);
        RawSender sender(fixture->config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), files));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), loopbackWaitMs);
        const QPointer<IncomingRequestModel> dialog = home->acceptDialog();

        if (accept)
            dialog->accept();
        else
            dialog->decline();

        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), decision, loopbackWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), loopbackWaitMs);
        QVERIFY(!home->acceptDialog());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), loopbackWaitMs);
        const QList<TransferItemPtr> created = oldestFirst(fixture->transfers);
        QStringList createdNames;
        QStringList createdIds;
        for (const TransferItemPtr &item : created) {
            createdNames << item->fileName;
            createdIds << item->id;
        }
        QCOMPARE(createdNames, records);
        QCOMPARE(screens.size(), screenOpens ? 1 : 0);
        if (screenOpens) {
            QCOMPARE(screens.first().at(0).toString(), QStringLiteral("Alice"));
            QCOMPARE(screens.first().at(1).toStringList(), createdIds);
        }
        QVERIFY(tabChanges.isEmpty());
        QCOMPARE(home->currentTab(), int(HomeController::Receive));

        sender.send(contentOf(files));
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), loopbackWaitMs);
    }

    // Only one request is asked about at a time: another is declined at once, and the
    // first dialog stays to be answered.
    void secondRequestDeclinedWhileAsking_data() {
        QTest::addColumn<bool>("acceptFirst");
        QTest::addColumn<int>("firstDecision");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<int>("screensOpened");
        QTest::addRow("first accepted") << true << 1 << QStringList{"first.txt"} << 1;
        QTest::addRow("first declined") << false << 0 << QStringList{} << 0;
    }

    void secondRequestDeclinedWhileAsking() {
        QFETCH(bool, acceptFirst);
        QFETCH(int, firstDecision);
        QFETCH(QStringList, records);
        QFETCH(int, screensOpened);
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy screens(home.get(), &HomeController::receiveScreenRequested);
        RawSender first(fixture->config.ports.transfer);
        QVERIFY(first.request(QStringLiteral("Alice"), {{QStringLiteral("first.txt"), 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), loopbackWaitMs);
        IncomingRequestModel *dialog = home->acceptDialog();
        QSignalSpy dialogChanges(home.get(), &HomeController::acceptDialogChanged);

        RawSender second(fixture->config.ports.transfer);
        QVERIFY(second.request(QStringLiteral("Bob"), {{QStringLiteral("second.txt"), 4}}));
        QTRY_COMPARE_WITH_TIMEOUT(second.decision(), 0, loopbackWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(second.isClosed(), loopbackWaitMs);

        QCOMPARE(home->acceptDialog(), dialog);
        QCOMPARE(dialog->senderName(), QStringLiteral("Alice"));
        QVERIFY(dialogChanges.isEmpty());
        QVERIFY(home->isAcceptDialogOpen());
        QVERIFY(!first.decision());
        QVERIFY(fixture->transfers.transfers().isEmpty());

        if (acceptFirst)
            dialog->accept();
        else
            dialog->decline();

        QTRY_COMPARE_WITH_TIMEOUT(first.decision(), firstDecision, loopbackWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), loopbackWaitMs);
        QStringList created;
        for (const TransferItemPtr &item : oldestFirst(fixture->transfers))
            created << item->fileName;
        QCOMPARE(created, records);
        QCOMPARE(screens.size(), screensOpened);
        first.send("abc");
        QTRY_VERIFY_WITH_TIMEOUT(first.isClosed(), loopbackWaitMs);
    }

    // After a yes the handling waits for the request's records: a request meanwhile is
    // declined too, and records reported then still open the receive screen.
    void requestDeclinedWhileRecordsAwaited() {
        Config config = testConfig();
        config.timings.transferIdsWait = 60s;
        auto fixture = startedServices(config);
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy screens(home.get(), &HomeController::receiveScreenRequested);
        // The coordinator reports the records as it answers; this request reports them
        // when the test says.
        const auto accepted = std::make_shared<IncomingRequest>(
            QStringLiteral("Carol"), QList<FileEntry>{{QStringLiteral("c.txt"), 1}});
        home->onIncomingRequest(accepted);
        QVERIFY(home->acceptDialog());
        home->acceptDialog()->accept();
        QTRY_VERIFY_WITH_TIMEOUT(!home->acceptDialog(), loopbackWaitMs);
        QVERIFY(home->isAcceptDialogOpen());

        RawSender other(fixture->config.ports.transfer);
        QVERIFY(other.request(QStringLiteral("Bob"), {{QStringLiteral("b.txt"), 4}}));
        QTRY_COMPARE_WITH_TIMEOUT(other.decision(), 0, loopbackWaitMs);
        QVERIFY(home->isAcceptDialogOpen());
        QVERIFY(!home->acceptDialog());
        QVERIFY(screens.isEmpty());

        accepted->reportTransferIds({QStringLiteral("id-1"), QStringLiteral("id-2")});

        QTRY_COMPARE_WITH_TIMEOUT(screens.size(), 1, loopbackWaitMs);
        QCOMPARE(screens.first().at(0).toString(), QStringLiteral("Carol"));
        QCOMPARE(screens.first().at(1).toStringList(),
                 (QStringList{QStringLiteral("id-1"), QStringLiteral("id-2")}));
        QVERIFY(!home->isAcceptDialogOpen());
    }

    // Records reported after the wait limit open no screen; the handling ends at the limit.
    void recordsAfterTheLimitOpenNoScreen() {
        Config config = testConfig();
        config.timings.transferIdsWait = 200ms;
        auto fixture = startedServices(config);
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy screens(home.get(), &HomeController::receiveScreenRequested);
        const auto late = std::make_shared<IncomingRequest>(
            QStringLiteral("Carol"), QList<FileEntry>{{QStringLiteral("c.txt"), 1}});
        home->onIncomingRequest(late);
        QVERIFY(home->acceptDialog());
        QElapsedTimer clock;
        clock.start();

        home->acceptDialog()->accept();

        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), loopbackWaitMs);
        // The fixture's limit, not the default one, which is 25 times as long.
        QVERIFY(clock.elapsed() >= config.timings.transferIdsWait.count());
        QVERIFY(clock.elapsed() < Config{}.timings.transferIdsWait.count() / 2);
        late->reportTransferIds({QStringLiteral("late-id")});
        QCoreApplication::processEvents();
        QVERIFY(screens.isEmpty());
        QVERIFY(!home->isAcceptDialogOpen());
    }

    // A sender that leaves before the answer takes its dialog with it: nothing is received
    // and the next request is asked about as usual.
    void senderLeavingClosesTheDialog() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy screens(home.get(), &HomeController::receiveScreenRequested);
        RawSender leaving(fixture->config.ports.transfer);
        QVERIFY(leaving.request(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), loopbackWaitMs);
        const QPointer<IncomingRequestModel> dialog = home->acceptDialog();

        leaving.close();

        QTRY_VERIFY_WITH_TIMEOUT(!home->acceptDialog(), loopbackWaitMs);
        QVERIFY(!home->isAcceptDialogOpen());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), loopbackWaitMs);
        QVERIFY(screens.isEmpty());
        QVERIFY(fixture->transfers.transfers().isEmpty());
        QVERIFY(QDir(fixture->saveFolder()).isEmpty());

        RawSender next(fixture->config.ports.transfer);
        QVERIFY(next.request(QStringLiteral("Bob"), {{QStringLiteral("b.txt"), 2}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), loopbackWaitMs);
        QCOMPARE(home->acceptDialog()->senderName(), QStringLiteral("Bob"));
        home->acceptDialog()->decline();
        QTRY_COMPARE_WITH_TIMEOUT(next.decision(), 0, loopbackWaitMs);
    }

    // Closing the home screen while its dialog is shown declines the request.
    void closingWhileAskingDeclines() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        RawSender sender(fixture->config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), loopbackWaitMs);

        home.reset();

        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), 0, loopbackWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), loopbackWaitMs);
        QVERIFY(fixture->transfers.transfers().isEmpty());
        QVERIFY(!isReceiving(*fixture));
    }
};

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_home_controller.moc"
