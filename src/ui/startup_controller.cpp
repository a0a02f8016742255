/*
 * Brings the app's services up behind a splash and then hands the next screen an InitResult, or
 * explains what failed. The phase guards the calls: start() acts in Idle, while retry() and
 * continueAnyway() act in Failed, and each attempt ends in finish() or fail(). The first attempt
 * goes through doInit(), whereas a retry restarts the services without the minimum wait.
 */
#include "startup_controller.h"

#include "app_services.h"
#include "services/discovery_service.h"
#include "services/file_transfer_service.h"
#include "services/settings_service.h"
#include "still_shown.h"
#include "utils/identity.h"
#include "utils/network_utils.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QStringList>
#include <QTimer>

#include <exception>

namespace wendrift {

namespace {

// The word this build names itself by in its beacons.
const QString platformWord = QStringLiteral("linux");

} // namespace

QCoro::Task<InitResult> doInit(const AppServices &services) {
    SettingsService &settings = services.settings();
    DiscoveryService &discovery = services.discovery();
    FileTransferService &transfers = services.transfers();

    const NetworkState network = resolveCurrentNetworkState(*services.platform().networkInfo);
    const std::optional<DeviceInfo> known = discovery.selfDevice();
    const QString name = settings.deviceName();
    // A device already known to discovery keeps its id; otherwise a new one is generated. An empty
    // name setting falls back to the host name.
    const DeviceInfo self{
        .id = known ? known->id : generateId(),
        .name = name.isEmpty() ? safeHostname() : name,
        .ip = network.ip,
        .port = services.config().ports.transfer,
        .lastSeen = QDateTime::currentDateTime(),
        .isReceiving = false,
        .platform = platformWord,
    };
    if (!transfers.isInitialized())
        co_await transfers.initialize(self);
    co_return InitResult{DeviceRecord(self), !settings.onboardingSeen()};
}

StartupController::StartupController(QObject *parent) : QObject(parent) {}

void StartupController::setServices(AppServices *services) {
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

void StartupController::setMinimumDuration(int milliseconds) {
    if (m_minimumDuration == milliseconds)
        return;
    m_minimumDuration = milliseconds;
    emit minimumDurationChanged();
}

void StartupController::start() {
    // Nothing sets the phase back to Idle, so a second call has no effect, even after a failure.
    if (m_phase != Idle || !m_services)
        return;
    setPhase(Starting);
    initAndNavigate();
}

void StartupController::retry() {
    if (m_phase != Failed)
        return;
    // Leaving Failed here lets a second failure emit phaseChanged again, since setPhase() is
    // silent when the phase stays the same.
    setPhase(Starting);
    restartServices();
}

void StartupController::continueAnyway() {
    if (m_phase != Failed)
        return;
    finish(currentResult());
}

QCoro::Task<> StartupController::initAndNavigate() {
    const StillShown shown(this);
    const AppServices &services = *m_services;
    // The start and the minimum duration run side by side; the later end decides.
    QCoro::Task<InitResult> init = doInit(services);
    // Precise, because a coarse timer may end a little early.
    QTimer delay;
    delay.setTimerType(Qt::PreciseTimer);
    delay.setSingleShot(true);
    delay.start(m_minimumDuration);
    // QCoro tasks start at once, so init is already under way during this wait. With a minimum of
    // 1500 ms, an init of 200 ms finishes at 1500 and one of 2000 ms at 2000. An early exception
    // stays in the task until the co_await below rethrows it, so a failure also waits out the
    // minimum.
    co_await delay;
    try {
        const InitResult result = co_await init;
        if (shown)
            finish(result);
    } catch (const std::exception &) {
        // The services logged what went wrong; the user gets the short version.
        if (shown)
            fail();
    }
}

QCoro::Task<> StartupController::restartServices() {
    const StillShown shown(this);
    try {
        co_await m_services->transfers().startServices();
        if (shown)
            finish(currentResult());
    } catch (const std::exception &) {
        if (shown)
            fail();
    }
}

InitResult StartupController::currentResult() const {
    const std::optional<DeviceInfo> self = m_services->transfers().selfInfo();
    // Without a self record the result carries a default DeviceInfo, so continuing after a failure
    // still navigates.
    return InitResult{DeviceRecord(self.value_or(DeviceInfo{})),
                      !m_services->settings().onboardingSeen()};
}

void StartupController::finish(const InitResult &result) {
    setPhase(Finished);
    emit navigate(result);
}

void StartupController::fail() {
    const DiscoveryService &discovery = m_services->discovery();
    const Ports &ports = m_services->config().ports;
    QStringList lines;
    if (!m_services->transfers().isListening())
        lines << tr("This device cannot receive files: TCP port %1 could not be opened.")
                     .arg(ports.transfer);
    // Without a usable network discovery runs without a socket; that is no failure.
    if (!discovery.hasSocket() && discovery.state() != DiscoveryState::networkUnavailable)
        lines << tr("Nearby devices cannot find this device: UDP port %1 could not be opened.")
                     .arg(ports.discovery);
    // The hint counts the causes found so far: one closed port gives two lines in the singular,
    // two closed ports give three lines in the plural.
    if (lines.isEmpty())
        lines << tr("Wendrift could not start its network services.");
    else
        lines << (lines.size() == 1
                      ? tr("Another program, or another copy of Wendrift, may be using that port.")
                      : tr("Another program, or another copy of Wendrift, may be using those "
                           "ports."));
    // Set before the phase, so whoever handles phaseChanged already reads the new text.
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
