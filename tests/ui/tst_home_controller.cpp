// The home screen's frame: the shown tab is the receiving mode, shared files lead to the
// Send tab, and closing the screen ends receiving mode. Files dropped onto the screen, from
// a real tree of files, wait in the Send tab's banner with the shared ones. Incoming
// requests, sent by a raw sender over loopback, are asked about one at a time and lead to
// the receive screen.
#include "controllers/home_controller.h"
#include "models/incoming_request_model.h"
#include "ui_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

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

// The files in the dropped-items tree that the test drops; "many" holds this many empty ones.
constexpr int manyFiles = 100000;

QStringList pathsOf(const QList<FileSource> &files) {
    QStringList paths;
    for (const FileSource &file : files)
        paths << file.path.value_or(QString());
    return paths;
}

int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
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

    // Files to drop: one.txt, two.txt, three.txt, folder/ with inner.txt and sub/deep.txt,
    // an empty folder, a broken link, and "many" with a hundred thousand empty files.
    QTemporaryDir m_drops;

    QString dropPath(const QString &relative) const { return m_drops.filePath(relative); }

    // Drops the items of the tree, as the screen's drop target reports them.
    void drop(HomeController &home, const QStringList &items) const {
        QList<QUrl> urls;
        for (const QString &item : items)
            urls << QUrl::fromLocalFile(dropPath(item));
        home.onGlobalDrop(urls);
    }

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
        home->attach(fixture.registry);
        return home;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_drops.isValid());
        const auto write = [this](const QString &relative, qint64 size) {
            QDir().mkpath(QFileInfo(dropPath(relative)).absolutePath());
            QFile file(dropPath(relative));
            return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
        };
        QVERIFY(write("one.txt", 1));
        QVERIFY(write("two.txt", 2));
        QVERIFY(write("three.txt", 3));
        QVERIFY(write("folder/inner.txt", 4));
        QVERIFY(write("folder/sub/deep.txt", 5));
        QVERIFY(QDir().mkpath(dropPath("empty")));
        QVERIFY(QFile::link(dropPath("nowhere"), dropPath("broken")));
        QVERIFY(QDir().mkpath(dropPath("many")));
        for (int i = 0; i < manyFiles; ++i) {
            const QByteArray name =
                QFile::encodeName(dropPath(QStringLiteral("many/f%1").arg(i, 6, 10, QChar('0'))));
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
    }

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

    // Each change of tab is said once, whichever way it came; the tab already shown says
    // nothing.
    void tabChanges_data() {
        QTest::addColumn<bool>("receivingBefore");
        QTest::addColumn<QStringList>(
            "steps"); // "tap N" = switchTab(N), "drag N" = onPageChanged(N)
        QTest::addColumn<int>("expectedTab");
        QTest::addColumn<int>("tabChanges");
        QTest::addColumn<bool>("receivingAfter");
        QTest::addColumn<QStringList>("said");
        QTest::addRow("tap Send") << true << QStringList{"tap 1"} << 1 << 1 << false
                                  << QStringList{"Send tab"};
        QTest::addRow("tap Send, then Receive") << true << QStringList{"tap 1", "tap 0"} << 0 << 2
                                                << true << QStringList{"Send tab", "Receive tab"};
        QTest::addRow("drag to Send")
            << true << QStringList{"drag 1"} << 1 << 1 << false << QStringList{"Send tab"};
        QTest::addRow("drag to Send and back") << true << QStringList{"drag 1", "drag 0"} << 0 << 2
                                               << true << QStringList{"Send tab", "Receive tab"};
        QTest::addRow("tap Send, drag back") << true << QStringList{"tap 1", "drag 0"} << 0 << 2
                                             << true << QStringList{"Send tab", "Receive tab"};
        // Nothing happens for the tab already shown, so a mode changed behind the
        // controller's back stays as it is.
        QTest::addRow("tap the shown tab")
            << false << QStringList{"tap 0"} << 0 << 0 << false << QStringList();
        QTest::addRow("page settles on the shown tab")
            << false << QStringList{"drag 0"} << 0 << 0 << false << QStringList();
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
        QStringList said;
        connect(fixture->registry.announcer(), &Announcer::said, home.get(),
                [&said](const QString &text) { said << text; });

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
        QTEST(said, "said");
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

    // A later hand-over adds to the files still waiting, without the ones already there, and
    // brings back the Send tab.
    void laterHandOverAddsToWaitingFiles() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy filesChanged(home.get(), &HomeController::waitingFilesChanged);
        const auto onDisk = [](const QString &name) {
            FileSource file = sharedFile(name);
            file.path = QStringLiteral("/home/user/") + name;
            return file;
        };

        fixture->shareIntent.addPendingFiles({onDisk("first.txt")});
        QCOMPARE(home->currentTab(), int(HomeController::Send));
        home->switchTab(HomeController::Receive);
        fixture->shareIntent.addPendingFiles({onDisk("second.txt"), onDisk("first.txt")});

        QCOMPARE(namesOf(home->sharedFiles()), (QStringList{"first.txt", "second.txt"}));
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

    // ---- Dropped files ----------------------------------------------------------------

    // While a file is sent or received, a drop is refused with a message and changes
    // neither the tab nor the waiting files.
    void dropRefusedWhileATransferRuns_data() {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QString>("message");
        const QString receiving = "A file is being received. Wait for it to complete.";
        QTest::addRow("a send waits for its answer")
            << "send"
            << "A send is already in progress. Cancel it first.";
        QTest::addRow("a receive accepted, nothing arrived yet") << "pending" << receiving;
        QTest::addRow("a receive under way") << "inProgress" << receiving;
    }

    void dropRefusedWhileATransferRuns() {
        QFETCH(QString, transfer);
        QFETCH(QString, message);
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy messages(home.get(), &HomeController::snackBarRequested);

        // A peer that takes the connection and never answers keeps a send waiting.
        QTcpServer silentPeer;
        QVERIFY(silentPeer.listen(QHostAddress::LocalHost));
        std::optional<QCoro::Task<>> sending;
        std::unique_ptr<ScriptedSender> sender;
        if (transfer == "send") {
            sending = fixture->transfers.sendFiles(
                {FileSource::fromPath(dropPath("one.txt"))}, [](const QList<TransferItemPtr> &) {},
                DeviceInfo{.id = QStringLiteral("silent"),
                           .name = QStringLiteral("Silent"),
                           .ip = QStringLiteral("127.0.0.1"),
                           .port = silentPeer.serverPort()});
            QTRY_VERIFY_WITH_TIMEOUT(fixture->transfers.isSending(), patience);
        } else {
            sender = std::make_unique<ScriptedSender>(fixture->config.ports.transfer);
            QVERIFY(sender->request(QStringLiteral("Alice"), {{QStringLiteral("in.txt"), 4}}));
            QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);
            home->acceptDialog()->accept();
            QTRY_VERIFY_WITH_TIMEOUT(fixture->transfers.isReceiving(), patience);
            if (transfer == "inProgress") {
                sender->send("xx");
                QTRY_VERIFY_WITH_TIMEOUT(fixture->transfers.transfers().first()->status ==
                                             TransferStatus::inProgress,
                                         patience);
            }
        }
        home->setDragHovering(true);

        drop(*home, {"one.txt"});

        QVERIFY(!home->isDragHovering());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(), message);
        QCOMPARE(messages.first().at(1).toInt(), 3000);
        QVERIFY(!home->isIndexingDrop());
        QCoreApplication::processEvents();
        QVERIFY(home->droppedFiles().isEmpty());
        QCOMPARE(home->currentTab(), int(HomeController::Receive));
        QVERIFY(isReceiving(*fixture));

        if (sending) {
            fixture->transfers.cancelCurrentSend();
            QTRY_VERIFY_WITH_TIMEOUT(sending->isReady(), patience);
        } else {
            sender->send(transfer == "inProgress" ? "xx" : "xxxx");
            QTRY_VERIFY_WITH_TIMEOUT(sender->isClosed(), patience);
        }
    }

    // Drops, one after the other: each shows the Send tab and its scan at once; the files
    // found join those waiting, unless already waiting from an earlier drop. What could not be
    // read is counted in the banner's notice, and costs nothing else.
    void drops_data() {
        QTest::addColumn<QList<QStringList>>("drops");
        QTest::addColumn<QStringList>("waiting"); // paths in the tree, in order
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("tab");
        QTest::addRow("a file, from the Receive tab")
            << QList<QStringList>{{"one.txt"}} << QStringList{"one.txt"} << QStringList{}
            << QString() << int(HomeController::Send);
        QTest::addRow("the same file in two drops is listed once")
            << QList<QStringList>{{"one.txt"}, {"two.txt", "one.txt"}}
            << QStringList{"one.txt", "two.txt"} << QStringList{} << QString()
            << int(HomeController::Send);
        QTest::addRow("a folder and a file inside it: listed twice")
            << QList<QStringList>{{"folder", "folder/inner.txt"}}
            << QStringList{"folder/inner.txt", "folder/sub/deep.txt", "folder/inner.txt"}
            << QStringList{} << QString() << int(HomeController::Send);
        QTest::addRow("an empty folder") << QList<QStringList>{{"empty"}} << QStringList{}
                                         << QStringList{"No files found in the dropped items."}
                                         << QString() << int(HomeController::Send);
        QTest::addRow("a broken link beside a file: the file stays, the link is counted")
            << QList<QStringList>{{"broken", "one.txt", "empty"}} << QStringList{"one.txt"}
            << QStringList{} << QStringLiteral("1 item could not be read")
            << int(HomeController::Send);
        QTest::addRow("nothing found after files: those stay")
            << QList<QStringList>{{"two.txt"}, {"empty"}} << QStringList{"two.txt"}
            << QStringList{"No files found in the dropped items."} << QString()
            << int(HomeController::Send);
        QTest::addRow("no items") << QList<QStringList>{QStringList{}} << QStringList{}
                                  << QStringList{} << QString() << int(HomeController::Receive);
    }

    void drops() {
        QFETCH(QList<QStringList>, drops);
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, messages);
        QFETCH(QString, notice);
        QFETCH(int, tab);
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy shown(home.get(), &HomeController::snackBarRequested);

        // The scan may end before the drop returns; what matters is that it was shown.
        bool sawIndexing = false;
        connect(home.get(), &HomeController::waitingFilesChanged, this,
                [&] { sawIndexing = sawIndexing || home->isIndexingDrop(); });
        for (const QStringList &items : std::as_const(drops)) {
            home->setDragHovering(true);
            sawIndexing = false;
            drop(*home, items);
            QVERIFY(!home->isDragHovering());
            if (items.isEmpty())
                continue;
            QVERIFY(sawIndexing);
            QCOMPARE(home->currentTab(), int(HomeController::Send));
            QVERIFY(!isReceiving(*fixture));
            QTRY_VERIFY_WITH_TIMEOUT(!home->isIndexingDrop(), patience);
        }

        QStringList expected;
        for (const QString &item : std::as_const(waiting))
            expected << dropPath(item);
        QCOMPARE(pathsOf(home->droppedFiles()), expected);
        QStringList texts;
        for (const QList<QVariant> &message : std::as_const(shown)) {
            texts << message.at(0).toString();
            QCOMPARE(message.at(1).toInt(), 2000);
        }
        QCOMPARE(texts, messages);
        QCOMPARE(home->intakeNotice(), notice);
        QCOMPARE(home->currentTab(), tab);
        QCOMPARE(isReceiving(*fixture), tab == HomeController::Receive);
        QVERIFY(home->sharedFiles().isEmpty());
    }

    // The banner counts shared and dropped files; tapping a device hands them all to the
    // send screen, shared first, and closing the banner discards them.
    void waitingFiles_data() {
        QTest::addColumn<int>("shared");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("tapDevice"); // else the banner is closed
        QTest::addRow("1 shared") << 1 << 0 << "1 shared file ready — tap a device to send" << true;
        QTest::addRow("3 dropped")
            << 0 << 3 << "3 dropped files ready — tap a device to send" << false;
        QTest::addRow("2 shared + 1 dropped")
            << 2 << 1 << "2 shared files + 1 dropped file ready — tap a device to send" << true;
        QTest::addRow("1 shared + 2 dropped")
            << 1 << 2 << "1 shared file + 2 dropped files ready — tap a device to send" << false;
    }

    void waitingFiles() {
        QFETCH(int, shared);
        QFETCH(int, dropped);
        QFETCH(QString, banner);
        QFETCH(bool, tapDevice);
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QCOMPARE(home->bannerText(), QString());
        // Dropped before the shared ones arrive, to show the shared go first all the same.
        const QStringList droppable{"one.txt", "two.txt", "three.txt"};
        drop(*home, droppable.first(dropped));
        QTRY_VERIFY_WITH_TIMEOUT(!home->isIndexingDrop(), patience);
        QList<FileSource> sharing;
        for (int i = 0; i < shared; ++i)
            sharing << sharedFile(QStringLiteral("shared%1.txt").arg(i));
        fixture->shareIntent.addPendingFiles(sharing);

        QCOMPARE(home->bannerText(), banner);
        QVERIFY(home->hasWaitingFiles());

        QSignalSpy screens(home.get(), &HomeController::sendScreenRequested);
        QSignalSpy changes(home.get(), &HomeController::waitingFilesChanged);
        const DeviceRecord peer(DeviceInfo{.id = QStringLiteral("peer-id"),
                                           .name = QStringLiteral("Ben"),
                                           .ip = QStringLiteral("127.0.0.2"),
                                           .port = 45679});
        if (tapDevice)
            home->navigateToSend(peer);
        else
            home->closeBanner();

        QVERIFY(!home->hasWaitingFiles());
        QCOMPARE(home->bannerText(), QString());
        QVERIFY(home->sharedFiles().isEmpty());
        QVERIFY(home->droppedFiles().isEmpty());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(screens.size(), tapDevice ? 1 : 0);
        if (tapDevice) {
            QStringList expected = namesOf(sharing);
            expected += droppable.first(dropped);
            QCOMPARE(screens.first().at(0).value<DeviceRecord>().name(), QStringLiteral("Ben"));
            QCOMPARE(namesOf(screens.first().at(1).value<FileSelection>().files()), expected);
        }
    }

    // The devices checked in the Send tab open one send screen for all of them, with the
    // waiting files; one checked device opens the screen for one device.
    void checkedDevicesOpenOneScreen() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        fixture->shareIntent.addPendingFiles({sharedFile(QStringLiteral("shared.txt"))});
        QTRY_VERIFY(home->hasWaitingFiles());
        QSignalSpy single(home.get(), &HomeController::sendScreenRequested);
        QSignalSpy several(home.get(), &HomeController::groupSendScreenRequested);
        const auto peer = [](const char *name) {
            return DeviceInfo{.id = QString::fromLatin1(name), .name = QString::fromLatin1(name)};
        };

        home->navigateToSendAll(DeviceGroup({peer("Ben"), peer("Cy")}));
        QCOMPARE(several.size(), 1);
        QCOMPARE(several[0][0].value<DeviceGroup>().count(), 2);
        QCOMPARE(namesOf(several[0][1].value<FileSelection>().files()), QStringList{"shared.txt"});
        QVERIFY(!home->hasWaitingFiles());

        home->navigateToSendAll(DeviceGroup({peer("Dee")}));
        QCOMPARE(several.size(), 1);
        QCOMPARE(single.size(), 1);
        QCOMPARE(single[0][0].value<DeviceRecord>().name(), QStringLiteral("Dee"));
    }

    // A drop of a hundred thousand files: the event loop keeps turning while they are
    // found (a 10 ms timer never waits long, and ticks while the scan shows), and all arrive.
    void bigDropKeepsTheWindowResponsive() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        int ticksWhileIndexing = 0;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
            if (home->isIndexingDrop())
                ++ticksWhileIndexing;
        });
        clock.start();
        ticker.start();

        drop(*home, {"many"});

        QVERIFY(home->isIndexingDrop());
        QTRY_VERIFY_WITH_TIMEOUT(!home->isIndexingDrop(), 120000);
        ticker.stop();
        QCOMPARE(home->droppedFiles().size(), manyFiles);
        QCOMPARE(home->droppedFiles().first().name, QStringLiteral("f000000"));
        QCOMPARE(home->droppedFiles().last().name, QStringLiteral("f099999"));
        QVERIFY2(ticksWhileIndexing > 0, "the timer never ticked while the drop was scanned");
        // Generous, so that a loaded machine passes; a blocked loop misses it by far.
        QVERIFY2(longestGap < 1000,
                 qPrintable(QStringLiteral("the loop stood still for %1 ms").arg(longestGap)));
    }

    // Closing the screen while a drop is scanned abandons the scan; its end touches nothing
    // of the closed screen (run under the address sanitizer, that is checked).
    void closingWhileADropIsScanned() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        const int threadsBefore = threadCount();
        drop(*home, {"many"});
        QVERIFY(home->isIndexingDrop());

        home.reset();

        // The worker ends, and its answer reaches the waiting drop, which finds the screen
        // gone.
        QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threadsBefore, patience);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!isReceiving(*fixture));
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

        ScriptedSender sender(fixture->config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), {{QStringLiteral("photo.jpg"), 4}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);

        QCOMPARE(seen, events);
        QCOMPARE(home->currentTab(), int(HomeController::Receive));
        QVERIFY(isReceiving(*fixture));
        QVERIFY(home->isAcceptDialogOpen());
        QCOMPARE(home->acceptDialog()->senderName(), QStringLiteral("Alice"));
        QCOMPARE(home->acceptDialog()->fileCount(), 1);
        QVERIFY(!sender.decision());

        home->acceptDialog()->decline();
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), 0, patience);
    }

    // Requests that arrive while the window is still starting are asked once the home screen
    // is there: the first in the dialog, the next declined as any second request is.
    void requestsBeforeTheScreenAreAsked() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        QSignalSpy raised(&fixture->transfers, &FileTransferService::incomingRequest);
        ScriptedSender first(fixture->config.ports.transfer);
        QVERIFY(first.request(QStringLiteral("Alice"), {{QStringLiteral("first.txt"), 3}}));
        QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 1, patience);
        ScriptedSender second(fixture->config.ports.transfer);
        QVERIFY(second.request(QStringLiteral("Bob"), {{QStringLiteral("second.txt"), 4}}));
        QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 2, patience);
        QVERIFY(!first.decision());
        QVERIFY(!second.decision());

        auto home = homeOver(*fixture);

        QVERIFY(home->acceptDialog());
        QCOMPARE(home->acceptDialog()->senderName(), QStringLiteral("Alice"));
        QCOMPARE(home->currentTab(), int(HomeController::Receive));
        QTRY_COMPARE_WITH_TIMEOUT(second.decision(), 0, patience);
        home->acceptDialog()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(first.decision(), 1, patience);
        first.send("abc");
        QTRY_VERIFY_WITH_TIMEOUT(first.isClosed(), patience);
    }

    // The dialog warns when the disk of the save folder cannot hold the request.
    void requestBeyondTheFreeSpaceWarns_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("warningStart");
        QTest::addRow("fits") << qint64(4) << "";
        QTest::addRow("beyond any disk")
            << (qint64(1) << 62) << "Not enough free space: 4294967296.00 GB needed, ";
    }

    void requestBeyondTheFreeSpaceWarns() {
        QFETCH(qint64, size);
        QFETCH(QString, warningStart);
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        ScriptedSender sender(fixture->config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), {{QStringLiteral("disk.img"), size}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);

        const QString warning = home->acceptDialog()->freeSpaceWarning();
        if (warningStart.isEmpty())
            QCOMPARE(warning, QString());
        else
            QVERIFY2(warning.startsWith(warningStart), qPrintable(warning));
        home->acceptDialog()->decline();
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), 0, patience);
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
        ScriptedSender sender(fixture->config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), files));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);
        const QPointer<IncomingRequestModel> dialog = home->acceptDialog();

        if (accept)
            dialog->accept();
        else
            dialog->decline();

        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), decision, patience);
        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), patience);
        QVERIFY(!home->acceptDialog());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), patience);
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
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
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
        ScriptedSender first(fixture->config.ports.transfer);
        QVERIFY(first.request(QStringLiteral("Alice"), {{QStringLiteral("first.txt"), 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);
        IncomingRequestModel *dialog = home->acceptDialog();
        QSignalSpy dialogChanges(home.get(), &HomeController::acceptDialogChanged);

        ScriptedSender second(fixture->config.ports.transfer);
        QVERIFY(second.request(QStringLiteral("Bob"), {{QStringLiteral("second.txt"), 4}}));
        QTRY_COMPARE_WITH_TIMEOUT(second.decision(), 0, patience);
        QTRY_VERIFY_WITH_TIMEOUT(second.isClosed(), patience);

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

        QTRY_COMPARE_WITH_TIMEOUT(first.decision(), firstDecision, patience);
        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), patience);
        QStringList created;
        for (const TransferItemPtr &item : oldestFirst(fixture->transfers))
            created << item->fileName;
        QCOMPARE(created, records);
        QCOMPARE(screens.size(), screensOpened);
        first.send("abc");
        QTRY_VERIFY_WITH_TIMEOUT(first.isClosed(), patience);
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
        QTRY_VERIFY_WITH_TIMEOUT(!home->acceptDialog(), patience);
        QVERIFY(home->isAcceptDialogOpen());

        ScriptedSender other(fixture->config.ports.transfer);
        QVERIFY(other.request(QStringLiteral("Bob"), {{QStringLiteral("b.txt"), 4}}));
        QTRY_COMPARE_WITH_TIMEOUT(other.decision(), 0, patience);
        QVERIFY(home->isAcceptDialogOpen());
        QVERIFY(!home->acceptDialog());
        QVERIFY(screens.isEmpty());

        accepted->reportTransferIds({QStringLiteral("id-1"), QStringLiteral("id-2")});

        QTRY_COMPARE_WITH_TIMEOUT(screens.size(), 1, patience);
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

        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), patience);
        // The fixture's limit, not the default one, which is 25 times as long.
        QVERIFY(clock.elapsed() >= config.timings.transferIdsWait.count());
        QVERIFY(clock.elapsed() < Config{}.timings.transferIdsWait.count() / 2);
        late->reportTransferIds({QStringLiteral("late-id")});
        QCoreApplication::processEvents();
        QVERIFY(screens.isEmpty());
        QVERIFY(!home->isAcceptDialogOpen());
    }

    // A sender that leaves before the answer takes its dialog with it, which a screen reader
    // is told: nothing is received and the next request is asked about as usual. A request
    // the user declines is not told as withdrawn.
    void senderLeavingClosesTheDialog() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        QSignalSpy screens(home.get(), &HomeController::receiveScreenRequested);
        QSignalSpy said(fixture->registry.announcer(), &Announcer::said);
        ScriptedSender leaving(fixture->config.ports.transfer);
        QVERIFY(leaving.request(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);
        const QPointer<IncomingRequestModel> dialog = home->acceptDialog();

        leaving.close();

        QTRY_VERIFY_WITH_TIMEOUT(!home->acceptDialog(), patience);
        QVERIFY(!home->isAcceptDialogOpen());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), patience);
        QVERIFY(screens.isEmpty());
        QVERIFY(fixture->transfers.transfers().isEmpty());
        QVERIFY(QDir(fixture->saveFolder()).isEmpty());
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0][0].toString(), QStringLiteral("The request from Alice was withdrawn."));

        ScriptedSender next(fixture->config.ports.transfer);
        QVERIFY(next.request(QStringLiteral("Bob"), {{QStringLiteral("b.txt"), 2}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);
        QCOMPARE(home->acceptDialog()->senderName(), QStringLiteral("Bob"));
        home->acceptDialog()->decline();
        QTRY_COMPARE_WITH_TIMEOUT(next.decision(), 0, patience);
        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), patience);
        QCOMPARE(said.size(), 1);
    }

    // Closing the home screen while its dialog is shown declines the request.
    void closingWhileAskingDeclines() {
        auto fixture = startedServices();
        QVERIFY(fixture);
        auto home = homeOver(*fixture);
        home->firstFrameDrawn();
        ScriptedSender sender(fixture->config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);

        home.reset();

        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), 0, patience);
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
        QVERIFY(fixture->transfers.transfers().isEmpty());
        QVERIFY(!isReceiving(*fixture));
    }
};

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_home_controller.moc"
