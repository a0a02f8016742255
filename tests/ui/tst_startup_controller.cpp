// The start behind the splash: which screen follows, the record this device announces,
// the minimum time on screen, and the ways on after a failed start.
#include "controllers/startup_controller.h"
#include "identity/identity.h"
#include "ui_fixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>

using namespace wendrift;
using namespace wendrift::test;

// Starts a StartupController over real services on free ports and checks where it leads and what
// state it leaves them in. A test builds a ServicesFixture, writes the preferences it needs, loads
// the settings and only then makes the controller, so the start sees those values. Success arrives
// as the navigate signal with an InitResult; failure shows in the phase and the failure text, and
// navigate stays silent until continueAnyway or a retry that works. The fixture is declared before
// the controller, so the services outlive the controller that works on them.
class TestStartupController : public QObject {
    Q_OBJECT

private:
    // The controller works on the registry inside the fixture, so the fixture must outlive it.
    // With the default minimum of 0 a test does not wait for the splash.
    static std::unique_ptr<StartupController> controllerFor(ServicesFixture &fixture,
                                                            int minimumDuration = 0) {
        auto controller = std::make_unique<StartupController>();
        controller->attach(fixture.registry);
        controller->setMinimumDuration(minimumDuration);
        return controller;
    }

    // Starts and waits for the navigation; answers its result.
    static InitResult navigateOnce(StartupController &controller) {
        // The wait below counts only signals that arrive once it has begun, so this helper relies
        // on navigate coming after start() has returned, even with a minimum duration of 0.
        QSignalSpy navigated(&controller, &StartupController::navigate);
        controller.start();
        // A timeout or a second navigation gives a default InitResult and records no failure here;
        // the caller's own checks have to notice it.
        if (!navigated.wait(10000) || navigated.size() != 1)
            return {};
        return navigated.first().first().value<InitResult>();
    }

private slots:
    void nextScreen_data() {
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<bool>("showOnboarding");
        QTest::addRow("first launch") << false << true;
        QTest::addRow("later launch") << true << false;
    }

    void nextScreen() {
        QFETCH(bool, onboardingSeen);
        QFETCH(bool, showOnboarding);
        ServicesFixture fixture;
        // Only true is written: the first launch row runs with the key absent, as on a new device,
        // not with a stored false.
        if (onboardingSeen)
            fixture.store->setBoolean(PreferenceKeys::onboardingSeen, true);
        fixture.settings.load();
        auto controller = controllerFor(fixture);

        const InitResult result = navigateOnce(*controller);

        QCOMPARE(result.showOnboarding, showOnboarding);
        QCOMPARE(controller->phase(), StartupController::Finished);
    }

    void selfRecord_data() {
        QTest::addColumn<QString>("customName");
        QTest::addColumn<QString>("funName");
        QTest::addColumn<QString>("expectedName");
        QTest::addRow("custom name") << "Lab Desktop"
                                     << "Thor"
                                     << "Lab Desktop";
        QTest::addRow("generated name") << ""
                                        << "Thor"
                                        << "Thor";
        QTest::addRow("no name at all") << ""
                                        << "" << safeHostname();
    }

    // With no network the start still completes, on the loopback address.
    void selfRecord() {
        QFETCH(QString, customName);
        QFETCH(QString, funName);
        QFETCH(QString, expectedName);
        ServicesFixture fixture;
        // With an empty custom name the key stays unset, so the generated name has to be chosen
        // without any stored value to compare with.
        if (!customName.isEmpty())
            fixture.store->setText(PreferenceKeys::deviceName, customName);
        // Empty stands for none, over the name the services generated.
        fixture.store->setText(PreferenceKeys::deviceFunName, funName);
        fixture.settings.load();
        auto controller = controllerFor(fixture);

        const DeviceInfo self = navigateOnce(*controller).selfDevice.info();

        QCOMPARE(self.name, expectedName);
        // Exactly 16 lowercase hexadecimal digits; the anchors reject a longer identifier that
        // merely contains such a run.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(self.id).hasMatch());
        QCOMPARE(self.ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(self.port, int(fixture.config.ports.transfer));
        QCOMPARE(self.platform, QStringLiteral("linux"));
        QVERIFY(!self.isReceiving);
        QVERIFY(fixture.transfers.isInitialized());
        QVERIFY(fixture.transfers.isListening());
        // A missing network is a state of discovery and not a failed start: navigation came all
        // the same, and discovery still holds the record with the same identifier.
        QVERIFY(fixture.discovery.state() == DiscoveryState::networkUnavailable);
        QCOMPARE(fixture.discovery.selfDevice()->id, self.id);
    }

    // A fast start still keeps the splash up for the minimum duration.
    void waitsForMinimumDuration() {
        ServicesFixture fixture;
        fixture.settings.load();
        auto controller = controllerFor(fixture, 400);
        QSignalSpy navigated(controller.get(), &StartupController::navigate);
        QElapsedTimer clock;
        // Started before the controller, so the measured time covers the whole start and cannot
        // come out shorter than the wait itself.
        clock.start();

        controller->start();

        // Checked before the event loop runs again: the services are ready when start() returns,
        // so what remains is the wait for the minimum duration.
        QVERIFY(fixture.transfers.isInitialized());
        QVERIFY(navigated.isEmpty());
        QVERIFY(navigated.wait(10000));
        // A timer that fires early fails here: Qt's coarse timers may be 5% off, which for 400 ms
        // means 380.
        QVERIFY(clock.elapsed() >= 400);
    }

    // A second splash keeps the running services and the identifier they announce.
    void secondStartKeepsTheServices() {
        ServicesFixture fixture;
        fixture.settings.load();
        // The temporary controller lives until the end of this statement, so the first splash is
        // gone before the second one starts.
        const InitResult first = navigateOnce(*controllerFor(fixture));
        // Attached after the first start, so it records only what the second one causes; a restart
        // of discovery that signals a change would show up.
        QSignalSpy discoveryChanges(&fixture.discovery, &DiscoveryService::changed);

        const InitResult second = navigateOnce(*controllerFor(fixture));

        QCOMPARE(second.selfDevice.id(), first.selfDevice.id());
        QVERIFY(discoveryChanges.isEmpty());
    }

    // A splash removed before the start is done leads nowhere, and the start still finishes.
    void removedBeforeTheEnd() {
        ServicesFixture fixture;
        fixture.settings.load();
        // The 50 ms minimum keeps the start pending when the controller is destroyed right after
        // start().
        auto controller = controllerFor(fixture, 50);
        controller->start();
        controller.reset();

        // Three times the minimum duration, so that whatever was still waiting when the controller
        // went away gets its turn while the test is watching.
        QTest::qWait(150);

        QVERIFY(fixture.transfers.isListening());
    }

    void failedStart_data() {
        QTest::addColumn<bool>("takeTransferPort");
        QTest::addColumn<bool>("receivingWorks");
        QTest::addColumn<bool>("onPrivateLan");
        QTest::addRow("transfer port taken") << true << false << false;
        // Discovery binds its socket only on a usable network; the port stays taken, so
        // nothing is ever sent on the made-up one.
        QTest::addRow("discovery port taken") << false << true << true;
    }

    // The user learns which port is missing and may go on with what started.
    void failedStart() {
        QFETCH(bool, takeTransferPort);
        QFETCH(bool, receivingWorks);
        QFETCH(bool, onPrivateLan);
        // The two networks are unrelated pointer types, so one branch names the common base for
        // the conditional to compile.
        ServicesFixture fixture(onPrivateLan
                                    ? std::shared_ptr<NetworkInfo>(std::make_shared<PrivateLan>())
                                    : std::make_shared<NoNetwork>());
        fixture.settings.load();
        // Both blockers live to the end of the test, so the port is still taken when
        // continueAnyway runs.
        QTcpServer tcpBlocker;
        QUdpSocket udpBlocker;
        quint16 takenPort = 0;
        if (takeTransferPort) {
            takenPort = fixture.config.ports.transfer;
            QVERIFY(tcpBlocker.listen(QHostAddress::AnyIPv4, takenPort));
        } else {
            takenPort = fixture.config.ports.discovery;
            // DontShareAddress makes the hold exclusive; a shared bind could let discovery take
            // the same port and the start would succeed.
            QVERIFY(
                udpBlocker.bind(QHostAddress::AnyIPv4, takenPort, QUdpSocket::DontShareAddress));
        }
        auto controller = controllerFor(fixture);
        QSignalSpy navigated(controller.get(), &StartupController::navigate);

        controller->start();

        // Polled, because binding is retried after a delay (10 ms in the test configuration)
        // before the start gives up.
        QTRY_COMPARE_WITH_TIMEOUT(controller->phase(), StartupController::Failed, 10000);
        QVERIFY(navigated.isEmpty());
        QVERIFY2(controller->failureText().contains(QString::number(takenPort)),
                 qPrintable(controller->failureText()));
        // The two halves fail separately: with only the discovery port taken, transfers still
        // listen.
        QCOMPARE(fixture.transfers.isListening(), receivingWorks);

        controller->continueAnyway();

        // Compared without waiting, so continueAnyway must emit navigate before it returns.
        QCOMPARE(navigated.size(), 1);
        const InitResult result = navigated.first().first().value<InitResult>();
        QVERIFY(result.showOnboarding);
        // The record names the configured transfer port even in the row where that port could not
        // be opened.
        QCOMPARE(result.selfDevice.port(), int(fixture.config.ports.transfer));
        QCOMPARE(controller->phase(), StartupController::Finished);
    }

    // Retry starts what did not start, once the port is free again.
    void retryAfterThePortIsFree() {
        ServicesFixture fixture;
        fixture.settings.load();
        // On the heap so that the port can be freed in the middle of the test.
        auto blocker = std::make_unique<QTcpServer>();
        QVERIFY(blocker->listen(QHostAddress::AnyIPv4, fixture.config.ports.transfer));
        auto controller = controllerFor(fixture);
        QSignalSpy navigated(controller.get(), &StartupController::navigate);
        controller->start();
        QTRY_COMPARE_WITH_TIMEOUT(controller->phase(), StartupController::Failed, 10000);
        // Attached after the first failure, so only the phase changes of the retries are counted.
        QSignalSpy phases(controller.get(), &StartupController::phaseChanged);

        controller->retry();
        // The phase reads Failed before and after this retry, so only the count of changes shows
        // that a new attempt ran and ended.
        QTRY_COMPARE_WITH_TIMEOUT(phases.size(), 2, 10000); // Starting, then Failed again
        QCOMPARE(controller->phase(), StartupController::Failed);
        QVERIFY(navigated.isEmpty());

        blocker.reset();
        controller->retry();

        // This spy dates from before the first start, so a count of 1 also shows that neither
        // failed attempt navigated.
        QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 1, 10000);
        QVERIFY(fixture.transfers.isListening());
        QCOMPARE(controller->phase(), StartupController::Finished);
    }
};

// Runs on a QCoreApplication: timers, sockets and signals work without a display.
QTEST_GUILESS_MAIN(TestStartupController)
#include "tst_startup_controller.moc"
