// The peer table: beacons read, checked and stored, and peers that fell silent dropped.

#include "discovery/beacon.h"
#include "discovery/discovery_service.h"
#include "support/format.h"
#include "support/logging.h"

#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>

namespace wendrift {

namespace {

// An IPv4 UDP datagram carries less than this; reading never takes more.
constexpr qint64 maxDatagramBytes = 64 * 1024;

// Datagrams read per readiness notification. The rest stay queued, and the socket, still
// readable, brings us back after timers, signals and other sockets have had their turn.
constexpr int datagramsPerNotification = 64;

// Above this many peers expiring at once, one line counts them instead of naming each.
constexpr qsizetype stalePeersNamedAtMost = 5;

// "192.168.1" of "192.168.1.20": peers are reachable when they share a /24 network with us.
QString network24(const QString &address) {
    return address.section(QLatin1Char('.'), 0, 2);
}

} // namespace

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
    if (!peer)
        return false;
    const QString source = datagram.senderAddress().toString();
    if (m_selfDevice && peer->id == m_selfDevice->id) {
        noteOwnBeacon(source);
        return false;
    }
    const std::optional<QString> iface = believedOn(datagram);
    if (!iface) {
        if (m_unreachableLog.allow())
            qCInfo(lcDiscovery).noquote()
                << QStringLiteral("[Discovery] Ignoring unreachable peer ") +
                       replaceControlCharacters(peer->name) + QStringLiteral(" (") + source +
                       QLatin1Char(')');
        return false;
    }
    if (!storePeer(*peer))
        return false;
    m_heardOn.insert(peer->id, *iface);
    m_heardFrom.insert(peer->id, source);
    rememberPeer(source, peer->port);
    return true;
}

// A beacon is believed when its sender is on the network of the interface it came in on,
// or is a peer this device keeps beaconing to by unicast. Without links, the sender must
// share a /24 network with one of ours.
std::optional<QString> DiscoveryService::believedOn(const QNetworkDatagram &datagram) const {
    const QString source = datagram.senderAddress().toString();
    const QList<NetworkLink> links = currentLinks();
    if (links.isEmpty() && (m_subnets.isEmpty() || isReachable(source)))
        return QString();
    const int index = datagram.interfaceIndex();
    for (const NetworkLink &link : links) {
        const bool cameInThere = index == 0 || link.index == 0 || link.index == index;
        if (cameInThere && link.contains(source))
            return link.iface;
    }
    const QList<RememberedPeers::Peer> kept =
        m_remembered ? m_remembered->peers() : QList<RememberedPeers::Peer>();
    if (std::any_of(kept.cbegin(), kept.cend(),
                    [&](const RememberedPeers::Peer &peer) { return peer.address == source; }))
        return QStringLiteral("unicast");
    return std::nullopt;
}

bool DiscoveryService::isReachable(const QString &sourceAddress) const {
    const QString network = network24(sourceAddress);
    return std::any_of(m_subnets.cbegin(), m_subnets.cend(),
                       [&](const QString &subnet) { return network24(subnet) == network; });
}

void DiscoveryService::noteOwnBeacon(const QString &source) {
    const QList<NetworkLink> links = currentLinks();
    for (const NetworkLink &link : links) {
        if (link.ip == source && !m_ownBeaconsHeardOn.contains(link.iface))
            m_ownBeaconsHeardOn.append(link.iface);
    }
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

std::optional<DeviceInfo> DiscoveryService::peerFrom(const QString &address) const {
    std::optional<DeviceInfo> freshest;
    for (const DeviceInfo &peer : m_peerTable) {
        if (m_heardFrom.value(peer.id) == address &&
            (!freshest || peer.lastSeen > freshest->lastSeen))
            freshest = peer;
    }
    return freshest;
}

void DiscoveryService::clearPeers() {
    m_peerTable.clear();
    m_peerIndex.clear();
    m_heardOn.clear();
    m_heardFrom.clear();
    m_ownBeaconsHeardOn.clear();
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
    m_heardOn.removeIf([this](const auto &heard) { return !m_peerIndex.contains(heard.key()); });
    m_heardFrom.removeIf([this](const auto &heard) { return !m_peerIndex.contains(heard.key()); });
    if (m_peerTable.isEmpty() && m_state == DiscoveryState::devicesFound)
        m_state = DiscoveryState::scanCompletedNoDevices;
    emit changed();
}

} // namespace wendrift
