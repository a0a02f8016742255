#include "controllers/startup_controller.h"

#include "controllers/app_services.h"
#include "core_services.h"

#include <QCoroTimer>
#include <QStringList>
#include <QTimer>

#include <exception>

namespace wendrift {

QCoro::Task<InitResult> doInit(const AppServices &services) {
    CoreServices &core = services.core();
    const DeviceInfo self = core.selfDevice(core.deviceId());
    if (!core.transfers().isInitialized())
        co_await core.transfers().initialize(self);
    co_return InitResult{DeviceRecord(self), !core.settings().onboardingSeen()};
}

StartupController::StartupController(QObject *parent) : ScreenController(parent) {}

void StartupController::setMinimumDuration(int milliseconds) {
    if (m_minimumDuration == milliseconds)
        return;
    m_minimumDuration = milliseconds;
    emit minimumDurationChanged();
}

void StartupController::start() {
    if (m_phase != Idle || !services())
        return;
    setPhase(Starting);
    run(initAndNavigate(), "start-up");
}

void StartupController::retry() {
    if (m_phase != Failed)
        return;
    setPhase(Starting);
    run(restartServices(), "restarting the services");
}

void StartupController::continueAnyway() {
    if (m_phase != Failed)
        return;
    finish(currentResult());
}

QCoro::Task<> StartupController::initAndNavigate() {
    // The start and the minimum duration run side by side; the later end decides.
    QCoro::Task<InitResult> init = doInit(*services());
    // Precise, because a coarse timer may end a little early.
    QTimer delay;
    delay.setTimerType(Qt::PreciseTimer);
    delay.setSingleShot(true);
    delay.start(m_minimumDuration);
    co_await guarded(qCoro(delay).waitForTimeout());
    try {
        const InitResult result = co_await guarded(std::move(init));
        finish(result);
    } catch (const std::exception &) {
        // The services logged what went wrong; the user gets the short version.
        fail();
    }
}

QCoro::Task<> StartupController::restartServices() {
    try {
        co_await guarded(services()->transfers().startServices());
        finish(currentResult());
    } catch (const std::exception &) {
        fail();
    }
}

InitResult StartupController::currentResult() const {
    const std::optional<DeviceInfo> self = services()->transfers().selfInfo();
    return InitResult{DeviceRecord(self.value_or(DeviceInfo{})),
                      !services()->settings().onboardingSeen()};
}

void StartupController::finish(const InitResult &result) {
    setPhase(Finished);
    emit navigate(result);
}

void StartupController::fail() {
    const DiscoveryService &discovery = services()->discovery();
    const Ports &ports = services()->config().ports;
    QStringList lines;
    if (!services()->transfers().isListening())
        lines << tr("This device cannot receive files: TCP port %1 could not be opened.")
                     .arg(ports.transfer);
    // Without a usable network discovery runs without a socket; that is no failure.
    if (!discovery.hasSocket() && discovery.state() != DiscoveryState::networkUnavailable)
        lines << tr("Nearby devices cannot find this device: UDP port %1 could not be opened.")
                     .arg(ports.discovery);
    if (lines.isEmpty())
        lines << tr("Wendrift could not start its network services.");
    else
        lines << (lines.size() == 1
                      ? tr("Another program, or another copy of Wendrift, may be using that port.")
                      : tr("Another program, or another copy of Wendrift, may be using those "
                           "ports."));
    m_failureText = lines.join(QLatin1Char('\n'));
    setPhase(Failed);
}

void StartupController::setPhase(Phase phase) {
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

} // namespace wendrift
