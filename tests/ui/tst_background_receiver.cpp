// The app's start beside the background receiver, a real wendrift-receive user service run
// by a real systemd user manager (tests/e2e/background_service.sh starts both): the start
// fails on the port the service holds, says so, and offers to stop the service, after which
// it starts.
#include "controllers/startup_controller.h"
#include "platform/systemd_background_receiver.h"
#include "ui_fixture.h"

#include <QProcess>
#include <QSignalSpy>

using namespace wendrift;
using namespace wendrift::test;

namespace {

QString unitState() {
    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"),
                    {QStringLiteral("--user"), QStringLiteral("is-active"),
                     SystemdBackgroundReceiver::unitName});
    systemctl.waitForFinished();
    return QString::fromUtf8(systemctl.readAllStandardOutput()).trimmed();
}

} // namespace

class TestBackgroundReceiver : public QObject {
    Q_OBJECT

private slots:
    void stoppedToStart() {
        QCOMPARE(unitState(), QStringLiteral("active"));
        Config config = testConfig();
        config.ports.transfer = Config{}.ports.transfer; // the one the service holds
        ServicesFixture fixture(std::make_shared<NoNetwork>(), config);
        SystemdBackgroundReceiver receiver;
        QVERIFY(QCoro::waitFor(receiver.isRunning()));
        AppServices registry(
            fixture.core, fixture.shareIntent,
            PlatformServices{
                .preferences = fixture.store,
                .networkInfo = fixture.network,
                .standardFolders = fixture.folders,
                .backgroundReceiver = std::make_shared<SystemdBackgroundReceiver>(),
            });
        StartupController controller;
        controller.attach(registry);
        controller.setMinimumDuration(0);
        QSignalSpy navigated(&controller, &StartupController::navigate);

        controller.start();
        QTRY_COMPARE_WITH_TIMEOUT(controller.phase(), StartupController::Failed, patience);
        QVERIFY(controller.canStopBackgroundReceiver());
        QVERIFY2(controller.failureText().contains(QStringLiteral("background receiver")),
                 qPrintable(controller.failureText()));

        controller.stopBackgroundReceiver();
        QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 1, patience);
        QCOMPARE(controller.phase(), StartupController::Finished);
        QVERIFY(fixture.transfers.isListening());
        QCOMPARE(unitState(), QStringLiteral("inactive"));
        QVERIFY(!QCoro::waitFor(receiver.isRunning()));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundReceiver)
#include "tst_background_receiver.moc"
