// The home screen's frame: the shown tab is the receiving mode, shared files lead to the
// Send tab, and closing the screen ends receiving mode.
#include "home_controller.h"
#include "ui_fixture.h"

#include <QSignalSpy>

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

} // namespace

class TestHomeController : public QObject {
    Q_OBJECT

private:
    // Services whose discovery has this device's record, as after the start.
    static std::unique_ptr<ServicesFixture> startedServices() {
        auto fixture = std::make_unique<ServicesFixture>();
        fixture->settings.load();
        DeviceInfo self;
        self.id = QStringLiteral("0123456789abcdef");
        self.name = QStringLiteral("Thor");
        self.ip = QStringLiteral("127.0.0.1");
        self.port = fixture->config.ports.transfer;
        self.platform = QStringLiteral("linux");
        // Without a network the start completes at once.
        const QCoro::Task<> started = fixture->discovery.start(self);
        if (!started.isReady() || !fixture->discovery.selfDevice())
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
        QSignalSpy filesChanged(home.get(), &HomeController::sharedFilesChanged);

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
};

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_home_controller.moc"
