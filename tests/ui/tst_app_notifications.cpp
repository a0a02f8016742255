// Notifications of transfer requests, against a notification server of the test's own on a
// private session bus: shown only while the window is not active, with the sender's name
// as plain text, answering the request on the wire as the accept dialog does, and withdrawn
// once the request is answered or its sender has left.
#include "app.h"
#include "controllers/app_services.h"
#include "desktop_bus_fakes.h"
#include "request_notifier.h"
#include "view_driver.h"

#include <QDBusConnection>
#include <QRegularExpression>

using namespace wendrift;
using namespace wendrift::test;

namespace {

const QStringList everyCapability{"actions", "body", "body-markup"};

// The app's window, shown on the home screen, and another window the user works in.
struct ShownApp {
    explicit ShownApp(const QTemporaryDir &dir)
        : app(onboardedIn(dir), config), view(&app.engine(), nullptr),
          notifier(app.services().transfers(), view, QDBusConnection::sessionBus()) {
        view.resize(420, 820);
        elsewhere.resize(100, 100);
    }
    ~ShownApp() { QCoro::waitFor(app.shutdown()); }

    static PlatformServices onboardedIn(const QTemporaryDir &dir) {
        PlatformServices platform = platformIn(dir);
        platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
        return platform;
    }

    // Once the splash has made way for the home screen.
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

    // The user turns to another window: the app's is no longer active.
    bool workElsewhere() {
        elsewhere.show();
        elsewhere.requestActivate();
        return QTest::qWaitForWindowActive(&elsewhere) && !view.isActive();
    }

    Config config = testConfig();
    App app;
    QQuickView view;
    QWindow elsewhere;
    RequestNotifier notifier;
};

const QList<FileEntry> twoFiles{{"a.txt", 1024}, {"b.txt", 512}};

} // namespace

class TestAppNotifications : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
    }

    void whatTheNotificationSays_data() {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QList<FileEntry>>("files");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("actions");
        QTest::addRow("markup and actions offered")
            << everyCapability << twoFiles << "Incoming Files"
            << "&lt;b&gt;Eve&lt;/b&gt; &amp; Bob wants to send 2 files (1.5 KB)"
            << QStringList{"default", "Show", "accept", "Accept", "decline", "Decline"};
        QTest::addRow("plain body, no actions")
            << QStringList{"body"} << QList<FileEntry>{{"notes.txt", 12}} << "Incoming File"
            << "<b>Eve</b> & Bob wants to send 1 file (12 B)" << QStringList();
    }

    // The sender's name never becomes markup; when the sender leaves, the notification goes.
    void whatTheNotificationSays() {
        QFETCH(QStringList, capabilities);
        QFETCH(QList<FileEntry>, files);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QFETCH(QStringList, actions);
        FakeNotificationServer server(capabilities);
        QVERIFY(server.start());
        ServicesFixture fixture;
        QVERIFY(fixture.start());
        QWindow neverShown;
        RequestNotifier notifier(fixture.transfers, neverShown, QDBusConnection::sessionBus());

        ScriptedSender sender(fixture.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("<b>Eve</b> & Bob"), files));
        QTRY_COMPARE_WITH_TIMEOUT(server.shown.size(), 1, patience);
        const FakeNotificationServer::Shown &shown = server.shown.constFirst();
        QCOMPARE(shown.summary, summary);
        QCOMPARE(shown.body, body);
        QCOMPARE(shown.actions, actions);
        QCOMPARE(shown.expireTimeoutMs, 0);
        QVERIFY(server.closed.isEmpty());

        sender.close();
        QTRY_COMPARE_WITH_TIMEOUT(server.closed, QList<uint>{server.lastId()}, patience);
    }

    void answeringARequest_data() {
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("decision");
        QTest::addColumn<bool>("withdrawn");
        QTest::addRow("declined in the notification") << "decline" << 0 << true;
        QTest::addRow("accepted in the notification") << "accept" << 1 << true;
        QTest::addRow("declined in the window") << "declineButton" << 0 << true;
        QTest::addRow("the notification clicked") << "default" << -1 << false;
    }

    // The notification's actions answer as the dialog's buttons do, and the dialog closes;
    // an answer in the dialog withdraws the notification; a click on it brings the window
    // to the front with the dialog still asking.
    void answeringARequest() {
        QFETCH(QString, click);
        QFETCH(int, decision);
        QFETCH(bool, withdrawn);
        FakeNotificationServer server(everyCapability);
        QVERIFY(server.start());
        QTemporaryDir dir;
        ShownApp shown(dir);
        QVERIFY(shown.showHome());
        QVERIFY(shown.workElsewhere());

        ScriptedSender sender(shown.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Eve"), twoFiles));
        QTRY_COMPARE_WITH_TIMEOUT(server.shown.size(), 1, patience);
        QVERIFY(settledItem(shown.view, QStringLiteral("acceptButton")));

        if (click.endsWith(QStringLiteral("Button")))
            QVERIFY(wendrift::test::click(shown.view, click));
        else
            server.invoke(server.lastId(), click);

        if (decision >= 0) {
            QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), std::optional<int>(decision), patience);
            QTRY_VERIFY(!shownItem(shown.view, QStringLiteral("acceptButton")));
        } else {
            QTRY_VERIFY(shown.view.isActive());
            QVERIFY(shownItem(shown.view, QStringLiteral("acceptButton")));
            QCOMPARE(sender.decision(), std::nullopt);
        }
        QTRY_COMPARE(server.closed, withdrawn ? QList<uint>{server.lastId()} : QList<uint>{});
        sender.close();
    }

    // A request that comes while the user looks at the window is asked there only. The
    // requests' questions to the server keep their order, so the one notification a later
    // request raises shows that the earlier one raised none. The later one comes from another
    // address: the declined one's next requests would not be asked at all for a while.
    void nothingWhileTheWindowIsActive() {
        FakeNotificationServer server(everyCapability);
        QVERIFY(server.start());
        QTemporaryDir dir;
        ShownApp shown(dir);
        QVERIFY(shown.showHome());
        shown.view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&shown.view));

        ScriptedSender watched(shown.config.ports.transfer);
        QVERIFY(watched.request(QStringLiteral("Alice"), twoFiles));
        QVERIFY(click(shown.view, QStringLiteral("declineButton")));
        QTRY_COMPARE_WITH_TIMEOUT(watched.decision(), std::optional<int>(0), patience);

        QVERIFY(shown.workElsewhere());
        ScriptedSender unwatched(shown.config.ports.transfer, QStringLiteral("127.0.0.2"));
        QVERIFY(unwatched.request(QStringLiteral("Bob"), twoFiles));
        QTRY_COMPARE_WITH_TIMEOUT(server.shown.size(), 1, patience);
        QVERIFY(server.shown.constFirst().body.startsWith(QStringLiteral("Bob ")));
        QCOMPARE(server.capabilityQuestions, 1);
        unwatched.close();
    }

    // Where no bus can be reached nothing is shown, nothing is reported, and the request
    // still waits for its answer in the window.
    void withoutABus() {
        const QDBusConnection noBus = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
        QVERIFY(!noBus.isConnected());
        ServicesFixture fixture;
        QVERIFY(fixture.start());
        QWindow neverShown;
        RequestNotifier notifier(fixture.transfers, neverShown, noBus);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("D-?Bus"),
                                                QRegularExpression::CaseInsensitiveOption));

        IncomingRequestPtr request;
        connect(&fixture.transfers, &FileTransferService::incomingRequest, this,
                [&request](const IncomingRequestPtr &asked) { request = asked; });
        ScriptedSender sender(fixture.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Eve"), twoFiles));
        QTRY_VERIFY_WITH_TIMEOUT(request, patience);
        // The notifier looks at a request once the events of its arrival are through.
        QCoreApplication::processEvents();
        QCOMPARE(request->decision(), std::nullopt);
        QCOMPARE(sender.decision(), std::nullopt);
        sender.close();
    }
};

QTEST_MAIN(TestAppNotifications)
#include "tst_app_notifications.moc"
