/*
 * Drives the splash from Idle through Starting to Finished or Failed. The public calls check the
 * phase, move it to Starting and launch a coroutine, which ends in finish or in fail;
 * continueAnyway goes straight to finish. Retrying and stopping the background receiver share
 * restartServices and are open only from Failed, so two starts cannot overlap.
 */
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
    // A coordinator that is already initialised is left as it is; an exception from initialize
    // passes on to whoever awaits this task.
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
    // A call before the services are attached leaves the phase at Idle, so start can be called
    // again later.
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
    // The delay is awaited first, so even an early failure shows only after the minimum. With 2200
    // ms, a start taking 500 ms ends at 2200 and one taking 3000 ms ends at 3000.
    co_await guarded(qCoro(delay).waitForTimeout());
    std::optional<InitResult> result;
    try {
        result = co_await guarded(std::move(init));
    } catch (const std::exception &) {
        // The services logged what went wrong; the user gets the short version.
    }
    // fail is awaited out here because C++ does not allow co_await inside a catch handler; an
    // empty result carries the failure over.
    if (result)
        finish(*result);
    else
        co_await fail();
}

QCoro::Task<> StartupController::restartServices() {
    bool started = false;
    try {
        co_await guarded(services()->transfers().startServices());
        started = true;
    } catch (const std::exception &) {
    }
    if (started)
        finish(currentResult());
    else
        co_await fail();
}

void StartupController::stopBackgroundReceiver() {
    // The flag is set only when a receiver object exists, which is why the coroutine can call stop
    // on it without a null check.
    if (m_phase != Failed || !m_backgroundReceiverRuns)
        return;
    setPhase(Starting);
    run(stopReceiverAndRestart(), "stopping the background receiver");
}

QCoro::Task<> StartupController::stopReceiverAndRestart() {
    co_await guarded(services()->platform().backgroundReceiver->stop());
    co_await restartServices();
}

InitResult StartupController::currentResult() const {
    const std::optional<DeviceInfo> self = services()->transfers().selfInfo();
    // With no record of this device the result carries an empty one, and the user can still go on.
    return InitResult{DeviceRecord(self.value_or(DeviceInfo{})),
                      !services()->settings().onboardingSeen()};
}

void StartupController::finish(const InitResult &result) {
    // The phase changes first, so whoever handles navigate already sees Finished.
    setPhase(Finished);
    emit navigate(result);
}

QCoro::Task<> StartupController::fail() {
    const DiscoveryService &discovery = services()->discovery();
    const Ports &ports = services()->config().ports;
    const std::shared_ptr<BackgroundReceiver> receiver = services()->platform().backgroundReceiver;
    const bool listening = services()->transfers().isListening();
    bool receiverRuns = false;
    // The receiver is asked only when the TCP port is not open here; if this process listens, the
    // receiver cannot be what holds that port.
    if (!listening && receiver)
        receiverRuns = co_await guarded(receiver->isRunning());
    QStringList lines;
    if (!listening)
        lines << tr("This device cannot receive files: TCP port %1 could not be opened.")
                     .arg(ports.transfer);
    // Without a usable network discovery runs without a socket; that is no failure.
    if (!discovery.hasSocket() && discovery.state() != DiscoveryState::networkUnavailable)
        lines << tr("Nearby devices cannot find this device: UDP port %1 could not be opened.")
                     .arg(ports.discovery);
    // The closing hint depends on what was gathered: no line gives a general text, a running
    // receiver is named as the cause, and otherwise one line speaks of "that port" and two of
    // "those ports".
    if (lines.isEmpty())
        lines << tr("Wendrift could not start its network services.");
    else if (receiverRuns)
        lines << tr("Wendrift's background receiver is running and holds the ports. Stop it "
                    "to receive in this window.");
    else
        lines << (lines.size() == 1
                      ? tr("Another program, or another copy of Wendrift, may be using that port.")
                      : tr("Another program, or another copy of Wendrift, may be using those "
                           "ports."));
    // Text and flag are set before the phase, because their properties notify through phaseChanged
    // and would otherwise be read with old values.
    m_failureText = lines.join(QLatin1Char('\n'));
    m_backgroundReceiverRuns = receiverRuns;
    setPhase(Failed);
}

void StartupController::setPhase(Phase phase) {
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

} // namespace wendrift
