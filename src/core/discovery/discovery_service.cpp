/*
 * Runs the life of the discovery socket: opening it, announcing this device through it, and
 * closing it. start() resolves the network, binds, and then starts the beacon, cleanup and scan
 * timers; the network monitor comes last and leads to restarts that reuse the same steps. The
 * socket pointer and the self record are shared by these paths, and sending quietly does nothing
 * while either is absent. Starts and restarts are coroutines that are counted while they run, so
 * shutdown() must be awaited before the object is destroyed.
 */
#include "discovery/discovery_service.h"

#include "discovery/beacon.h"

#include "support/detached.h"
#include "support/logging.h"

#include <QDebug>
#include <QHostAddress>
#include <QScopeGuard>
#include <QUdpSocket>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <stdexcept>
#include <system_error>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wendrift {

namespace {

const QString limitedBroadcast = QStringLiteral("255.255.255.255");

// How long a shutdown waits for a start or restart to end. A stop ends their waits at once;
// this only bounds a fault.
constexpr std::chrono::seconds stopLimit{10};

// Qt's ShareAddress sets SO_REUSEADDR only and cannot ask for SO_REUSEPORT, so the socket
// is made and bound here and handed to Qt already bound.
QUdpSocket *openBroadcastSocket(quint16 port, bool reusePort, QObject *parent) {
    // Non-blocking, so a read or write can never stall the event loop; close-on-exec, so a child
    // process does not inherit the socket and keep the port occupied.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::generic_category().message(errno));

    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Bound to every local address: a socket bound to one interface's address would miss datagrams
    // sent to a broadcast address.
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // IP_PKTINFO tells each datagram's interface, which decides whether its sender is believed.
    const bool bound =
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
        ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0 &&
        (!reusePort || ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) == 0) &&
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (!bound) {
        // Saved before close(), which may overwrite errno. The chain above stops at its first
        // failure, so this is the error of the call that failed.
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(std::generic_category().message(error));
    }

    auto *socket = new QUdpSocket(parent);
    if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState)) {
        // Copied out before the socket that holds the message is deleted.
        const std::string error = socket->errorString().toStdString();
        delete socket;
        ::close(fd);
        throw std::runtime_error(error);
    }
    return socket;
}

} // namespace

QString toString(DiscoveryState state) {
    switch (state) {
    case DiscoveryState::initializing:
        return QStringLiteral("DiscoveryState.initializing");
    case DiscoveryState::scanning:
        return QStringLiteral("DiscoveryState.scanning");
    case DiscoveryState::devicesFound:
        return QStringLiteral("DiscoveryState.devicesFound");
    case DiscoveryState::scanCompletedNoDevices:
        return QStringLiteral("DiscoveryState.scanCompletedNoDevices");
    case DiscoveryState::restarting:
        return QStringLiteral("DiscoveryState.restarting");
    case DiscoveryState::networkUnavailable:
        return QStringLiteral("DiscoveryState.networkUnavailable");
    case DiscoveryState::error:
        return QStringLiteral("DiscoveryState.error");
    }
    // The switch has no default, so the compiler can warn when a new state lacks a case; only a
    // value outside the enum would get here.
    Q_UNREACHABLE();
}

DiscoveryService::DiscoveryService(Config config, std::function<NetworkState()> resolveNetwork,
                                   QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_resolveNetwork(std::move(resolveNetwork)),
      m_tableFullLog(m_config.timings.repeatedLogInterval),
      m_unreachableLog(m_config.timings.repeatedLogInterval) {
    // Read from m_config because the config parameter has already been moved from. The constructor
    // only sets up timers; none runs before start().
    const Timings &timings = m_config.timings;
    m_beaconTimer.setInterval(timings.beaconInterval);
    connect(&m_beaconTimer, &QTimer::timeout, this, &DiscoveryService::sendBeacon);
    m_cleanupTimer.setInterval(timings.cleanupInterval);
    connect(&m_cleanupTimer, &QTimer::timeout, this, &DiscoveryService::removeStalePeers);
    m_scanTimer.setSingleShot(true);
    m_scanTimer.setInterval(timings.scanWindow);
    connect(&m_scanTimer, &QTimer::timeout, this, &DiscoveryService::closeScanWindow);

    m_networkMonitorTimer.setInterval(timings.networkMonitorInterval);
    connect(&m_networkMonitorTimer, &QTimer::timeout, this, [this] { checkNetworkChange(); });
    m_recoveryDebounceTimer.setSingleShot(true);
    m_recoveryDebounceTimer.setInterval(timings.recoveryDebounce);
    connect(&m_recoveryDebounceTimer, &QTimer::timeout, this,
            [this] { runDetached(executeAutomaticRecovery(), "automatic discovery recovery"); });
}

// Sorts a copy, since m_peerIndex holds positions in m_peerTable and reordering the table would
// break them. Names compare by character code, so "Zoe" comes before "adam".
QList<DeviceInfo> DiscoveryService::peers() const {
    QList<DeviceInfo> sorted = m_peerTable;
    std::sort(sorted.begin(), sorted.end(),
              [](const DeviceInfo &a, const DeviceInfo &b) { return a.name < b.name; });
    return sorted;
}

// Optional: without a query, automatic recovery takes it that no transfer is running.
void DiscoveryService::setTransferActiveQuery(std::function<bool()> query) {
    m_isTransferActive = std::move(query);
}

// A coroutine still suspended would resume on freed members, so this aborts rather than let that
// happen.
DiscoveryService::~DiscoveryService() {
    if (m_running > 0)
        qFatal("Discovery was destroyed while %d starts or restarts were still under way",
               m_running);
}

QCoro::Task<> DiscoveryService::shutdown() {
    // Set before firing, so that a wait woken by the signal sees the flag in throwIfStopping() and
    // ends its start or restart.
    m_stopping = true;
    m_stopped.fire();
    const auto deadline = std::chrono::steady_clock::now() + stopLimit;
    // Several runs may end one by one, so the count is checked after each wakeup and the wait is
    // given only the time left. Rounding up turns a remaining 0.4 ms into 1 ms, where truncation
    // would ask for a wait of 0.
    while (m_running > 0 && std::chrono::steady_clock::now() < deadline)
        co_await nextEmission(&m_runningEnded, &Wakeup::fired,
                              std::chrono::ceil<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now()));
    if (m_running > 0)
        qCWarning(lcDiscovery).noquote()
            << "[Discovery]" << m_running << "starts or restarts did not end when stopping";
}

// Takes the record by value because a reference could dangle across the waits.
QCoro::Task<> DiscoveryService::start(DeviceInfo self) {
    const auto counted = countRunning();
    // A loop, not a single wait: one ended start wakes all waiters, and the first to resume may
    // begin its own. If the earlier start succeeded, the waiter returns at the m_started check; if
    // it failed, the waiter tries itself.
    while (m_starting) {
        co_await nextEmission(&m_startEnded, &Wakeup::fired);
        throwIfStopping();
    }
    if (m_started)
        co_return;
    m_starting = true;
    // Runs on an exception as well, so a failed bind cannot leave later starts waiting. The flag
    // is cleared before the waiters are woken.
    const auto ended = qScopeGuard([this] {
        m_starting = false;
        m_startEnded.fire();
    });

    m_selfDevice = std::move(self);
    m_state = DiscoveryState::initializing;
    emit changed();

    m_networkState = m_resolveNetwork();
    if (m_networkState->usable) {
        m_selfDevice = m_selfDevice->copyWith({.ip = m_networkState->ip});
        m_subnets = m_networkState->subnets;
        co_await bindSocket();
        startBeaconing();
        startCleanupTimer();
        startScanWindow();
    } else {
        qCInfo(lcDiscovery).noquote() << "[Discovery] Started without active network interface.";
        m_state = DiscoveryState::networkUnavailable;
        emit changed();
    }
    startNetworkMonitor();
    // Set last: when bindSocket() throws, this stays false and start() can be called again.
    m_started = true;
}

// With bindAttempts at 3, it tries three times with SO_REUSEPORT, pausing after the first and
// second, then once without it. If that fails too, the exception goes to the caller: out of
// start(), or into the handler in restartDiscovery().
QCoro::Task<> DiscoveryService::bindSocket() {
    closeSocket();
    const quint16 port = m_config.ports.discovery;

    for (int attempt = 1; attempt <= m_config.timings.bindAttempts; ++attempt) {
        try {
            m_socket = openBroadcastSocket(port, true, this);
            qCInfo(lcDiscovery).noquote()
                << QStringLiteral("[Discovery] UDP socket bound on port %1").arg(port);
            break;
        } catch (const std::exception &error) {
            qCWarning(lcDiscovery).noquote()
                << QStringLiteral("[Discovery] Bind attempt %1 failed: %2")
                       .arg(QString::number(attempt), QString::fromUtf8(error.what()));
        }
        // Outside the handler because C++ forbids co_await in a catch block. A stop during the
        // pause therefore leaves the function instead of counting as a failed attempt.
        if (attempt < m_config.timings.bindAttempts)
            co_await pause(m_config.timings.bindRetryDelay);
    }

    if (!m_socket) {
        try {
            m_socket = openBroadcastSocket(port, false, this);
        } catch (const std::exception &error) {
            qCWarning(lcDiscovery).noquote()
                << QStringLiteral("[Discovery] FATAL: could not bind UDP socket: ") +
                       QString::fromUtf8(error.what());
            throw;
        }
        qCInfo(lcDiscovery).noquote()
            << QStringLiteral("[Discovery] UDP socket bound (reusePort=false fallback) on port %1")
                   .arg(port);
    }
    // Nothing suspends between a successful open and this connection, so no readiness signal is
    // missed. The handle is kept for closeSocket().
    m_socketSubscription =
        connect(m_socket, &QUdpSocket::readyRead, this, &DiscoveryService::onDatagram);
}

QCoro::Task<> DiscoveryService::pause(std::chrono::milliseconds delay) {
    // Checked before waiting as well as after: once m_stopped has fired, a wait begun later would
    // run its full delay.
    if (!m_stopping)
        co_await nextEmission(&m_stopped, &Wakeup::fired, delay);
    throwIfStopping();
}

void DiscoveryService::throwIfStopping() const {
    if (m_stopping)
        throw std::runtime_error("discovery is stopping");
}

void DiscoveryService::closeSocket() {
    // Disconnected first, because onDatagram() uses m_socket without a null check and the old
    // socket object lives on until the event loop deletes it.
    disconnect(m_socketSubscription);
    if (!m_socket)
        return;
    m_socket->close();
    // Deleted later, not now: this can run inside a signal of that very socket.
    m_socket->deleteLater();
    m_socket = nullptr;
}

// The first tick comes only after a full interval; the burst from startScanWindow() covers the
// time until then.
void DiscoveryService::startBeaconing() {
    m_beaconTimer.start();
}

void DiscoveryService::startCleanupTimer() {
    m_cleanupTimer.start();
}

// The window affects only the reported state: beacons are accepted after it closes too. Calling
// this again restarts the window from its full length.
void DiscoveryService::startScanWindow() {
    m_scanTimer.stop();
    m_state = m_peerTable.isEmpty() ? DiscoveryState::scanning : DiscoveryState::devicesFound;
    emit changed();
    sendBeaconBurst();
    m_scanTimer.start();
}

void DiscoveryService::closeScanWindow() {
    // These states say more than the result of a scan, so a window that ends must not overwrite
    // them.
    if (m_state == DiscoveryState::restarting || m_state == DiscoveryState::networkUnavailable ||
        m_state == DiscoveryState::error)
        return;
    m_state = m_peerTable.isEmpty() ? DiscoveryState::scanCompletedNoDevices
                                    : DiscoveryState::devicesFound;
    emit changed();
}

// With delays of 200 and 500 ms, beacons go out at 0, 200 and 500 ms. UDP may drop a datagram, so
// repeats improve the chance of being heard.
void DiscoveryService::sendBeaconBurst() {
    sendBeacon();
    // Never cancelled: each send checks for a socket and a self record when it runs.
    for (const milliseconds delay : m_config.timings.burstDelays)
        QTimer::singleShot(delay, this, &DiscoveryService::sendBeacon);
}

void DiscoveryService::sendBeacon() {
    if (!m_selfDevice || !m_socket)
        return;
    // A limited broadcast normally leaves by one interface only, hence the sends to each link
    // below. Remembered peers get unicast, which also works where broadcasts are not passed on.
    sendTo(beaconOf(*m_selfDevice), limitedBroadcast);
    const QList<NetworkLink> links = currentLinks();
    if (links.isEmpty()) {
        for (const QString &subnet : std::as_const(m_subnets))
            sendTo(beaconOf(*m_selfDevice), subnet);
    }
    for (const NetworkLink &link : links)
        sendTo(beaconFor(link.broadcast), link.broadcast);
    if (m_remembered) {
        for (const RememberedPeers::Peer &peer : m_remembered->peers())
            sendTo(beaconFor(peer.address), peer.address);
    }
}

// Each network hears the address this device has on it; the default route's network, and
// any address no link leads to, hear the address the device is known by.
QByteArray DiscoveryService::beaconFor(const QString &destination) const {
    const QList<NetworkLink> links = currentLinks();
    for (const NetworkLink &link : links) {
        if (link.contains(destination) && !link.contains(m_selfDevice->ip))
            return beaconOf(m_selfDevice->copyWith({.ip = link.ip}));
    }
    return beaconOf(*m_selfDevice);
}

// The pointer is kept, not owned, so the object must outlive its use here; null turns remembering
// off.
void DiscoveryService::rememberPeersIn(RememberedPeers *peers) {
    m_remembered = peers;
}

void DiscoveryService::rememberPeer(const QString &address, int port) {
    // Another instance on this host has a different id and so passes the own-beacon check.
    // Remembering its address would make this device send unicast beacons to itself.
    const QList<NetworkLink> links = currentLinks();
    const bool ownAddress = std::any_of(
        links.cbegin(), links.cend(), [&](const NetworkLink &link) { return link.ip == address; });
    if (m_remembered && !ownAddress)
        m_remembered->remember(address, port);
}

void DiscoveryService::sendTo(const QByteArray &bytes, const QString &address) {
    // Only numeric addresses parse; no name lookup takes place, and other text is dropped. The
    // destination port is the discovery port, not the port a remembered peer announced.
    QHostAddress host;
    if (!m_socket || !host.setAddress(address))
        return;
    // One unreachable address must not stop the sends to the others.
    m_socket->writeDatagram(bytes, host, m_config.ports.discovery);
}

// An unchanged mode sends nothing. Before a self record exists the call has no effect and is not
// saved for later.
void DiscoveryService::setReceivingMode(bool receiving) {
    if (!m_selfDevice || m_selfDevice->isReceiving == receiving)
        return;
    m_selfDevice = m_selfDevice->copyWith({.isReceiving = receiving});
    sendBeaconBurst();
}

void DiscoveryService::announceSelf() {
    sendBeaconBurst();
}

// Replaces the whole record, so the ip and isReceiving passed in are what the next beacons
// announce.
void DiscoveryService::updateSelf(const DeviceInfo &self) {
    m_selfDevice = self;
    sendBeaconBurst();
}

} // namespace wendrift
