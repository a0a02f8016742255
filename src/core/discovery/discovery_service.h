#pragma once

#include "config/config.h"
#include "discovery/remembered_peers.h"
#include "identity/device_info.h"
#include "network/network_state.h"
#include "support/log_limiter.h"
#include "support/sockets.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkDatagram;
class QUdpSocket;

namespace wendrift {

enum class DiscoveryState {
    initializing,
    scanning,
    devicesFound,
    scanCompletedNoDevices,
    restarting,
    networkUnavailable,
    error
};

// "DiscoveryState.scanning" and so on.
QString toString(DiscoveryState state);

// Makes this device visible on the local network by UDP broadcast beacons and keeps the
// live table of the peers it hears. A network monitor restarts it when the network
// changes. Everything runs on the one event loop; `isRestarting` keeps restarts exclusive.
class DiscoveryService : public QObject {
    Q_OBJECT
public:
    // resolveNetwork tells the current network; it is asked at start, on every monitor
    // tick and on every restart.
    DiscoveryService(Config config, std::function<NetworkState()> resolveNetwork,
                     QObject *parent = nullptr);
    // Only checks that no start or restart is still under way: await shutdown() first.
    ~DiscoveryService() override;

    DiscoveryState state() const { return m_state; }
    std::optional<DeviceInfo> selfDevice() const { return m_selfDevice; }
    std::optional<NetworkState> networkState() const { return m_networkState; }
    QStringList subnets() const { return m_subnets; }
    // Sorted by name, comparing UTF-16 code units.
    QList<DeviceInfo> peers() const;
    bool isRestarting() const { return m_isRestarting; }
    bool hasSocket() const { return m_socket != nullptr; }

    // Beacons also go by unicast to the peers kept there, which must outlive this; and
    // every peer heard is kept there.
    void rememberPeersIn(RememberedPeers *peers);
    // A peer sent to; not kept when the address is one of this device's own.
    void rememberPeer(const QString &address, int port);
    // The interface each peer in the table was last heard on, by identifier; "unicast"
    // when no local network holds its address.
    QString heardOn(const QString &peerId) const { return m_heardOn.value(peerId); }
    // The peer whose beacons come from this address, the most recently heard when several
    // do; nothing when none does.
    std::optional<DeviceInfo> peerFrom(const QString &address) const;
    // The interfaces this device's own broadcast beacons came back on.
    QStringList ownBeaconsHeardOn() const { return m_ownBeaconsHeardOn; }

    // Answers true while a send or a receive runs; automatic recovery waits for it.
    void setTransferActiveQuery(std::function<bool()> query);

    // Starts discovery once. A call while a start runs waits for it, and tries again only
    // when that start failed. Throws std::runtime_error with the bind error when the socket
    // cannot be bound.
    QCoro::Task<> start(DeviceInfo self);
    void setReceivingMode(bool receiving);
    void announceSelf();
    void updateSelf(const DeviceInfo &self);

    // True when discovery runs again on a usable network.
    QCoro::Task<bool> restartDiscovery();
    QCoro::Task<> forceRefresh();
    // Ends the starts and restarts under way, which fail, and lets no new one begin.
    QCoro::Task<> shutdown();

public slots:
    // Qt::ApplicationActive counts as the application coming back to the foreground.
    void didChangeAppLifecycleState(Qt::ApplicationState state);

signals:
    void changed();

private:
    QCoro::Task<> bindSocket();
    // Waits for the delay; throws instead once the service is being destroyed.
    QCoro::Task<> pause(std::chrono::milliseconds delay);
    void throwIfStopping() const;
    // Counts a start or restart as under way for as long as the answer lives.
    auto countRunning() {
        ++m_running;
        return qScopeGuard([this] {
            --m_running;
            m_runningEnded.fire();
        });
    }
    void closeSocket();
    void startBeaconing();
    void startCleanupTimer();
    void startScanWindow();
    void sendBeaconBurst();
    void sendBeacon();
    // The networks of the last start or restart; none before.
    QList<NetworkLink> currentLinks() const {
        return m_networkState ? m_networkState->links : QList<NetworkLink>();
    }
    QByteArray beaconFor(const QString &destination) const;
    void sendTo(const QByteArray &bytes, const QString &address);
    void onDatagram();
    bool acceptBeacon(const QNetworkDatagram &datagram);
    // The interface a believed beacon came in on; nothing when its sender is not believed.
    std::optional<QString> believedOn(const QNetworkDatagram &datagram) const;
    bool isReachable(const QString &sourceAddress) const;
    void noteOwnBeacon(const QString &source);
    bool storePeer(const DeviceInfo &peer);
    void clearPeers();
    void removeStalePeers();
    void closeScanWindow();

    void startNetworkMonitor();
    void checkNetworkChange(bool immediate = false);
    QCoro::Task<> executeAutomaticRecovery();

    const Config m_config;
    const std::function<NetworkState()> m_resolveNetwork;
    std::function<bool()> m_isTransferActive;

    DiscoveryState m_state = DiscoveryState::initializing;
    std::optional<DeviceInfo> m_selfDevice;
    std::optional<NetworkState> m_networkState;
    QStringList m_subnets;
    QList<DeviceInfo> m_peerTable;         // in the order peers were first heard
    QHash<QString, qsizetype> m_peerIndex; // id -> position in m_peerTable
    QHash<QString, QString> m_heardOn;     // id -> interface
    QHash<QString, QString> m_heardFrom;   // id -> source address of its last beacon
    QStringList m_ownBeaconsHeardOn;
    RememberedPeers *m_remembered = nullptr;
    LogLimiter m_tableFullLog;
    LogLimiter m_unreachableLog;

    QUdpSocket *m_socket = nullptr; // a child of the service
    QMetaObject::Connection m_socketSubscription;

    QTimer m_beaconTimer;
    QTimer m_cleanupTimer;
    QTimer m_scanTimer;
    QTimer m_networkMonitorTimer;
    QTimer m_recoveryDebounceTimer;

    bool m_starting = false;
    bool m_started = false;
    Wakeup m_startEnded;
    // Starts and restarts under way, which a shutdown lets end.
    int m_running = 0;
    Wakeup m_runningEnded;
    bool m_stopping = false;
    Wakeup m_stopped;
    bool m_isRestarting = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastRecoveryAt;
};

} // namespace wendrift
