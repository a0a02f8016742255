// Following the network: the monitor, automatic recovery, restart and refresh.
#include "discovery/discovery_service.h"

#include "support/detached.h"
#include "support/logging.h"

#include <QDebug>

#include <exception>

namespace wendrift {

namespace {

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Called at the end of start() whether or not a network was usable, so a device started offline
// still notices when one appears. restartDiscovery() leaves this timer running for the same
// reason.
void DiscoveryService::startNetworkMonitor() {
    m_networkMonitorTimer.start();
}

// Only a return to the foreground counts; it passes immediate, so a changed network is recovered
// without waiting out the debounce.
void DiscoveryService::didChangeAppLifecycleState(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive)
        return;
    qCInfo(lcDiscovery).noquote()
        << "[Discovery] App resumed from background — checking network state";
    checkNetworkChange(true);
}

void DiscoveryService::checkNetworkChange(bool immediate) {
    if (m_isRestarting)
        return;
    const NetworkState current = m_resolveNetwork();
    // Always compared with the network discovery was last started on: a change keeps being
    // detected, and re-arms the debounce, until a restart has taken it over.
    const NetworkState previous = m_networkState.value_or(NetworkState::empty());
    if (!current.isMeaningfullyDifferentFrom(previous))
        return;

    qCInfo(lcDiscovery).noquote() << QStringLiteral(
                                         "[Discovery] Meaningful network change detected: "
                                         "prev=%1 (usable=%2) -> new=%3 (usable=%4)")
                                         .arg(previous.ip, flag(previous.usable), current.ip,
                                              flag(current.usable));
    // Stopping first matters on the immediate path: a debounce armed by an earlier check would
    // otherwise start a second recovery for the same change.
    m_recoveryDebounceTimer.stop();
    if (immediate)
        runDetached(executeAutomaticRecovery(), "automatic discovery recovery");
    else
        m_recoveryDebounceTimer.start();
}

QCoro::Task<> DiscoveryService::executeAutomaticRecovery() {
    if (m_isRestarting)
        co_return;
    // With a spacing of 10 s, a recovery at second 0 makes a call at second 4 return here. The
    // baseline network is left alone, so a later check can detect the change again. The steady
    // clock keeps the spacing right when the wall clock is set.
    const auto now = std::chrono::steady_clock::now();
    if (m_lastRecoveryAt && now - *m_lastRecoveryAt < m_config.timings.recoverySpacing)
        co_return;
    // Not counted as a recovery: the next detection after the transfer tries again.
    if (m_isTransferActive && m_isTransferActive()) {
        qCInfo(lcDiscovery).noquote()
            << "[Discovery] Transfer in progress — deferring automatic discovery recovery.";
        co_return;
    }

    // Set before the await, so a restart that fails uses up the spacing too. Restarts asked for by
    // forceRefresh() do not touch it.
    m_lastRecoveryAt = now;
    qCInfo(lcDiscovery).noquote() << "[Discovery] Initiating automatic discovery recovery...";
    co_await restartDiscovery();
}

// Gives true only once the socket is bound on a usable network. A duplicate call, a missing
// network and a failure all give false.
QCoro::Task<bool> DiscoveryService::restartDiscovery() {
    if (m_isRestarting) {
        qCInfo(lcDiscovery).noquote()
            << "[Discovery] Restart already in progress, ignoring duplicate call.";
        co_return false;
    }
    const auto counted = countRunning();
    // Must be set before the first co_await: the event loop runs during each wait, and a second
    // call arriving then has to find the flag.
    m_isRestarting = true;
    m_state = DiscoveryState::restarting;
    emit changed();

    try {
        m_scanTimer.stop();
        m_beaconTimer.stop();
        m_cleanupTimer.stop();
        closeSocket();
        co_await pause(m_config.timings.restartPause);

        // Resolved after the pause, not before, so the address is the one in force when binding.
        // It also becomes the baseline for checkNetworkChange().
        m_networkState = m_resolveNetwork();
        if (m_networkState->usable) {
            if (m_selfDevice)
                m_selfDevice = m_selfDevice->copyWith({.ip = m_networkState->ip});
            m_subnets = m_networkState->subnets;
            // Cleared before startScanWindow(), which picks scanning or devicesFound by whether
            // the table is empty; peers of the old network would make it report devices.
            clearPeers();
            co_await bindSocket();
            startBeaconing();
            startCleanupTimer();
            startScanWindow();
            qCInfo(lcDiscovery).noquote()
                << QStringLiteral("[Discovery] Successfully restarted discovery on ") +
                       m_networkState->ip + QStringLiteral(" (subnets: [") +
                       m_subnets.join(QStringLiteral(", ")) + QStringLiteral("])");
            m_isRestarting = false;
            emit changed();
            co_return true;
        }

        qCInfo(lcDiscovery).noquote() << "[Discovery] No usable Wi-Fi/LAN network available.";
        clearPeers();
        m_state = DiscoveryState::networkUnavailable;
        m_isRestarting = false;
        emit changed();
        co_return false;
    } catch (const std::exception &error) {
        // The timers stay stopped; the next restart starts from here.
        qCWarning(lcDiscovery).noquote()
            << QStringLiteral("[Discovery] Failed to restart discovery: ") +
                   QString::fromUtf8(error.what());
        m_state = DiscoveryState::error;
        m_isRestarting = false;
        emit changed();
        co_return false;
    }
}

// Restarts only when the network differs or there is no socket, as after an offline start or a
// failed bind. Otherwise the socket stays open and only the table and the scan window begin anew.
QCoro::Task<> DiscoveryService::forceRefresh() {
    const NetworkState current = m_resolveNetwork();
    if (current.isMeaningfullyDifferentFrom(m_networkState.value_or(NetworkState::empty())) ||
        !m_socket) {
        qCInfo(lcDiscovery).noquote()
            << "[Discovery] forceRefresh detected outdated network state; executing recovery.";
        co_await restartDiscovery();
        co_return;
    }
    // Peers still present come back with their next beacon.
    clearPeers();
    startScanWindow();
}

} // namespace wendrift
