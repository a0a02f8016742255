#include "discovery/discovery_service.h"

#include "support/detached.h"
#include "support/format.h"
#include "support/logging.h"
#include "support/settle.h"

#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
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

const QByteArray beaconPrefix = QByteArrayLiteral("WENDRIFT:");
const QString limitedBroadcast = QStringLiteral("255.255.255.255");

// An IPv4 UDP datagram carries less than this; reading never takes more.
constexpr qint64 maxDatagramBytes = 64 * 1024;

// Datagrams read per readiness notification. The rest stay queued, and the socket, still
// readable, brings us back after timers, signals and other sockets have had their turn.
constexpr int datagramsPerNotification = 64;

// How long the service's destruction waits for a start or restart to end. A stop ends their
// waits at once; this only bounds a fault.
constexpr std::chrono::seconds stopLimit{10};

// Above this many peers expiring at once, one line counts them instead of naming each.
constexpr qsizetype stalePeersNamedAtMost = 5;

// Qt's ShareAddress sets SO_REUSEADDR only and cannot ask for SO_REUSEPORT, so the socket
// is made and bound here and handed to Qt already bound.
QUdpSocket *openBroadcastSocket(quint16 port, bool reusePort, QObject *parent) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::generic_category().message(errno));

    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool bound =
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
        (!reusePort || ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) == 0) &&
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (!bound) {
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(std::generic_category().message(error));
    }

    auto *socket = new QUdpSocket(parent);
    if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState)) {
        const std::string error = socket->errorString().toStdString();
        delete socket;
        ::close(fd);
        throw std::runtime_error(error);
    }
    return socket;
}

// A beacon is "WENDRIFT:" and the JSON object of a device record, all valid UTF-8.
std::optional<DeviceInfo> parseBeacon(const QByteArray &datagram) {
    // The prefix is ASCII, so it is tested on the bytes: a decoder would drop a leading
    // byte order mark and let it pass.
    if (!datagram.startsWith(beaconPrefix) || !datagram.isValidUtf8())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(datagram.mid(beaconPrefix.size()), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    try {
        return DeviceInfo::fromJson(json.object());
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

// "192.168.1" of "192.168.1.20": peers are reachable when they share a /24 network with us.
QString network24(const QString &address) {
    return address.section(QLatin1Char('.'), 0, 2);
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
    Q_UNREACHABLE();
}

DiscoveryService::DiscoveryService(Config config, std::function<NetworkState()> resolveNetwork,
                                   QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_resolveNetwork(std::move(resolveNetwork)),
      m_tableFullLog(m_config.timings.repeatedLogInterval),
      m_unreachableLog(m_config.timings.repeatedLogInterval) {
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

QList<DeviceInfo> DiscoveryService::peers() const {
    QList<DeviceInfo> sorted = m_peerTable;
    std::sort(sorted.begin(), sorted.end(),
              [](const DeviceInfo &a, const DeviceInfo &b) { return a.name < b.name; });
    return sorted;
}

void DiscoveryService::setTransferActiveQuery(std::function<bool()> query) {
    m_isTransferActive = std::move(query);
}

DiscoveryService::~DiscoveryService() {
    m_stopping = true;
    m_stopped.fire();
    if (!runEventsUntil([this] { return m_running == 0; }, stopLimit))
        qCWarning(lcDiscovery).noquote()
            << "[Discovery]" << m_running << "starts or restarts did not end when stopping";
}

QCoro::Task<> DiscoveryService::start(DeviceInfo self) {
    ++m_running;
    const auto counted = qScopeGuard([this] { --m_running; });
    while (m_starting) {
        co_await nextEmission(&m_startEnded, &Wakeup::fired);
        throwIfStopping();
    }
    if (m_started)
        co_return;
    m_starting = true;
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
    m_started = true;
}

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
    m_socketSubscription =
        connect(m_socket, &QUdpSocket::readyRead, this, &DiscoveryService::onDatagram);
}

QCoro::Task<> DiscoveryService::pause(std::chrono::milliseconds delay) {
    if (!m_stopping)
        co_await nextEmission(&m_stopped, &Wakeup::fired, delay);
    throwIfStopping();
}

void DiscoveryService::throwIfStopping() const {
    if (m_stopping)
        throw std::runtime_error("discovery is stopping");
}

void DiscoveryService::closeSocket() {
    disconnect(m_socketSubscription);
    if (!m_socket)
        return;
    m_socket->close();
    // Deleted later, not now: this can run inside a signal of that very socket.
    m_socket->deleteLater();
    m_socket = nullptr;
}

void DiscoveryService::startBeaconing() {
    m_beaconTimer.start();
}

void DiscoveryService::startCleanupTimer() {
    m_cleanupTimer.start();
}

void DiscoveryService::startScanWindow() {
    m_scanTimer.stop();
    m_state = m_peerTable.isEmpty() ? DiscoveryState::scanning : DiscoveryState::devicesFound;
    emit changed();
    sendBeaconBurst();
    m_scanTimer.start();
}

void DiscoveryService::closeScanWindow() {
    if (m_state == DiscoveryState::restarting || m_state == DiscoveryState::networkUnavailable ||
        m_state == DiscoveryState::error)
        return;
    m_state = m_peerTable.isEmpty() ? DiscoveryState::scanCompletedNoDevices
                                    : DiscoveryState::devicesFound;
    emit changed();
}

void DiscoveryService::sendBeaconBurst() {
    sendBeacon();
    // Never cancelled: each send checks for a socket and a self record when it runs.
    for (const milliseconds delay : m_config.timings.burstDelays)
        QTimer::singleShot(delay, this, &DiscoveryService::sendBeacon);
}

void DiscoveryService::sendBeacon() {
    if (!m_selfDevice || !m_socket)
        return;
    const QByteArray beacon = beaconPrefix + m_selfDevice->toBeacon();
    sendTo(beacon, limitedBroadcast);
    for (const QString &subnet : std::as_const(m_subnets))
        sendTo(beacon, subnet);
}

void DiscoveryService::sendTo(const QByteArray &bytes, const QString &address) {
    QHostAddress host;
    if (!m_socket || !host.setAddress(address))
        return;
    // One unreachable address must not stop the sends to the others.
    m_socket->writeDatagram(bytes, host, m_config.ports.discovery);
}

void DiscoveryService::onDatagram() {
    // One notification of listeners for the whole batch, however many beacons it held.
    bool accepted = false;
    for (int read = 0; read < datagramsPerNotification && m_socket->hasPendingDatagrams(); ++read) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(maxDatagramBytes);
        if (!datagram.isValid())
            break;
        accepted = acceptBeacon(datagram) || accepted;
    }
    if (!accepted)
        return;
    if (m_state != DiscoveryState::restarting)
        m_state = DiscoveryState::devicesFound;
    emit changed();
}

bool DiscoveryService::acceptBeacon(const QNetworkDatagram &datagram) {
    const std::optional<DeviceInfo> peer = parseBeacon(datagram.data());
    if (!peer || (m_selfDevice && peer->id == m_selfDevice->id))
        return false;
    const QString source = datagram.senderAddress().toString();
    if (!m_subnets.isEmpty() && !isReachable(source)) {
        if (m_unreachableLog.allow())
            qCInfo(lcDiscovery).noquote()
                << QStringLiteral("[Discovery] Ignoring unreachable peer ") +
                       replaceControlCharacters(peer->name) + QStringLiteral(" (") + source +
                       QLatin1Char(')');
        return false;
    }
    return storePeer(*peer);
}

bool DiscoveryService::isReachable(const QString &sourceAddress) const {
    const QString network = network24(sourceAddress);
    return std::any_of(m_subnets.cbegin(), m_subnets.cend(),
                       [&](const QString &subnet) { return network24(subnet) == network; });
}

// A known device is always updated; a new one needs room in the table.
bool DiscoveryService::storePeer(const DeviceInfo &peer) {
    const auto known = m_peerIndex.constFind(peer.id);
    if (known != m_peerIndex.cend()) {
        m_peerTable[*known] = peer;
        return true;
    }
    if (m_peerTable.size() >= m_config.limits.maxPeers) {
        if (m_tableFullLog.allow())
            qCInfo(lcDiscovery).noquote()
                << QStringLiteral("[Discovery] Peer table full (%1); ignoring new "
                                  "devices until some expire")
                       .arg(m_config.limits.maxPeers);
        return false;
    }
    m_peerIndex.insert(peer.id, m_peerTable.size());
    m_peerTable.append(peer);
    return true;
}

void DiscoveryService::clearPeers() {
    m_peerTable.clear();
    m_peerIndex.clear();
}

void DiscoveryService::removeStalePeers() {
    const QDateTime cutoff =
        QDateTime::currentDateTime().addMSecs(-m_config.timings.peerExpiry.count());
    const auto isStale = [&](const DeviceInfo &peer) { return peer.lastSeen < cutoff; };
    const qsizetype stale = std::count_if(m_peerTable.cbegin(), m_peerTable.cend(), isStale);
    if (stale == 0)
        return;

    if (stale <= stalePeersNamedAtMost) {
        for (const DeviceInfo &peer : std::as_const(m_peerTable)) {
            if (isStale(peer))
                qCInfo(lcDiscovery).noquote()
                    << QStringLiteral("[Discovery] Removing stale peer: ") +
                           replaceControlCharacters(peer.name);
        }
    } else {
        qCInfo(lcDiscovery).noquote()
            << QStringLiteral("[Discovery] Removing %1 stale peers").arg(stale);
    }
    m_peerTable.removeIf(isStale);
    m_peerIndex.clear();
    for (qsizetype position = 0; position < m_peerTable.size(); ++position)
        m_peerIndex.insert(m_peerTable.at(position).id, position);
    if (m_peerTable.isEmpty() && m_state == DiscoveryState::devicesFound)
        m_state = DiscoveryState::scanCompletedNoDevices;
    emit changed();
}

void DiscoveryService::setReceivingMode(bool receiving) {
    if (!m_selfDevice || m_selfDevice->isReceiving == receiving)
        return;
    m_selfDevice = m_selfDevice->copyWith({.isReceiving = receiving});
    sendBeaconBurst();
}

void DiscoveryService::announceSelf() {
    sendBeaconBurst();
}

void DiscoveryService::updateSelf(const DeviceInfo &self) {
    m_selfDevice = self;
    sendBeaconBurst();
}

} // namespace wendrift
