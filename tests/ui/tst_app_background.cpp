// The app kept receiving once its window is closed: with a tray (a status-notifier host of
// the test's own on a private session bus) the window hides, the tray item appears, the
// app goes on announcing itself as receiving and a request comes as a notification that
// can be accepted; a click on the tray item brings the window back. Without a tray, closing
// the window closes it as it always did, which quits the app. Qt looks for the tray once per
// process, so each case runs in a process of its own (see CMakeLists.txt).
#include "app.h"
#include "background_tray.h"
#include "controllers/app_services.h"
#include "controllers/home_controller.h"
#include "desktop_bus_fakes.h"
#include "request_notifier.h"
#include "support/files.h"
#include "support/scripted_peers.h"
#include "view_driver.h"

#include <QApplication>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// The window on the home screen, with the notifications and the tray the host gives it.
struct HostedApp {
    HostedApp(const QTemporaryDir &dir, const SystemTray &tray)
        : app(platformIn(dir), config), view(&app.engine(), nullptr),
          notifier(app.services().transfers(), view, QDBusConnection::sessionBus()),
          background(app.services(), view, tray) {
        view.resize(420, 820);
        app.services().settings().setSavePath(dir.filePath(QStringLiteral("received")));
        app.services().settings().markOnboardingSeen();
        app.services().settings().setKeepReceiving(true);
    }
    ~HostedApp() { QCoro::waitFor(app.shutdown()); }

    bool showHome() {
        app.start(view);
        view.show();
        return QTest::qWaitFor(
            [this] {
                return findItem(view.contentItem(), QStringLiteral("homeScreen")) &&
                       !findItem(view.contentItem(), QStringLiteral("splashScreen"));
            },
            patience);
    }

    bool announcedReceiving() {
        const std::optional<DeviceInfo> self = app.services().discovery().selfDevice();
        return self && self->isReceiving;
    }

    Config config = testConfig();
    App app;
    QQuickView view;
    RequestNotifier notifier;
    BackgroundTray background;
};

} // namespace

class TestAppBackground : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
    }

    void receivesFromTheTray() {
        FakeStatusNotifierWatcher watcher;
        QVERIFY(watcher.start());
        FakeNotificationServer notifications({"actions", "body"});
        QVERIFY(notifications.start());
        QTemporaryDir dir;
        DesktopSystemTray tray;
        HostedApp hosted(dir, tray);
        QVERIFY(tray.isAvailable());
        QVERIFY(hosted.showHome());
        QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, patience);
        auto *home = hosted.view.rootObject()->findChild<HomeController *>();
        QVERIFY(home);
        home->switchTab(HomeController::Send);
        QVERIFY(!hosted.announcedReceiving());

        hosted.view.close();
        QTRY_VERIFY(!hosted.view.isVisible());
        QVERIFY(hosted.background.isHidden());
        QVERIFY(hosted.announcedReceiving());

        // Receive off and on again, from the tray's menu.
        hosted.background.receiveAction().trigger();
        QVERIFY(!hosted.announcedReceiving());
        hosted.background.receiveAction().trigger();
        QVERIFY(hosted.announcedReceiving());

        ScriptedSender sender(hosted.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Eve"), {{QStringLiteral("note.txt"), 5}}));
        QTRY_COMPARE_WITH_TIMEOUT(notifications.shown.size(), 1, patience);
        QVERIFY(notifications.shown.constFirst().body.startsWith(QStringLiteral("Eve ")));
        notifications.invoke(notifications.lastId(), QStringLiteral("accept"));
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), std::optional<int>(1), patience);
        sender.send("hello");
        QTRY_COMPARE_WITH_TIMEOUT(sender.packets().size(), 2, patience);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(dir.filePath(QStringLiteral("received/note.txt"))),
                                  QByteArray("hello"), patience);
        QVERIFY(!hosted.view.isVisible());
        QCOMPARE(home->currentTab(), int(HomeController::Receive));
        hosted.background.receiveAction().trigger();
        QVERIFY(!hosted.announcedReceiving());

        // Shown again, the home screen's tab decides: the request brought up the Receive tab.
        watcher.activate(watcher.items().constFirst());
        QTRY_VERIFY_WITH_TIMEOUT(hosted.view.isVisible(), patience);
        QVERIFY(!hosted.background.isHidden());
        QVERIFY(hosted.announcedReceiving());
    }

    void quitsWithoutATray() {
        QTemporaryDir dir;
        DesktopSystemTray tray;
        HostedApp hosted(dir, tray);
        QVERIFY(!tray.isAvailable());
        QVERIFY(hosted.showHome());

        // Closed as a window without the tray is: the app quits once its loop sees that.
        hosted.view.close();
        QTRY_VERIFY(!hosted.view.isVisible());
        QVERIFY(!hosted.background.isHidden());
    }
};

QTEST_MAIN(TestAppBackground)
#include "tst_app_background.moc"
