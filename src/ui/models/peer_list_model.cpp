/*
 * Reduces discovery's peers to those this device can send to and edits the rows step by step until
 * they match. Discovery's notifications and a new own record both lead to sync, which recomputes
 * the whole wanted list and signals the differences. Policies do not affect which peers are
 * listed: they change the blocked mark alone, which data() looks up on reading.
 */
#include "models/peer_list_model.h"

#include "devices/device_policies.h"
#include "discovery/discovery_service.h"
#include "identity/identity.h"
#include "models/device_icon.h"
#include "qmltypes.h"

namespace wendrift {

namespace {

// What a tile shows of a peer; a beacon that changes none of it changes no row.
bool sameShown(const DeviceInfo &a, const DeviceInfo &b) {
    // The identifier is left out because rows are already matched by it, and the receiving flag
    // because a listed peer has it set. A field newly shown on a tile must be added here, or its
    // changes would not reach the row.
    return a.name == b.name && a.ip == b.ip && a.port == b.port && a.platform == b.platform;
}

} // namespace

QList<DeviceInfo> visiblePeers(const QList<DeviceInfo> &peers,
                               const std::optional<DeviceInfo> &selfDevice,
                               const DeviceInfo &ownDevice) {
    const DeviceInfo &self = selfDevice ? *selfDevice : ownDevice;
    QList<DeviceInfo> visible;
    for (const DeviceInfo &peer : peers) {
        // Either match is enough to drop a peer: one with another identifier but this device's
        // address is left out too. The order of the input is kept.
        if (peer.isReceiving && peer.id != self.id && peer.ip != self.ip)
            visible.append(peer);
    }
    return visible;
}

PeerListModel::PeerListModel(DiscoveryService &discovery, QObject *parent)
    : QAbstractListModel(parent), m_discovery(&discovery) {
    connect(&discovery, &DiscoveryService::changed, this, &PeerListModel::sync);
    // Lists the peers discovery already knows, for which no further notification need come.
    sync();
}

int PeerListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PeerListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DeviceInfo &peer = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return peer.name;
    case IdRole:
        return peer.id;
    case CodeRole:
        return deviceCode(peer.ip);
    case PlatformRole:
        return peer.platform;
    case IconRole:
        return deviceIcon(peer.platform);
    case DeviceRole:
        return QVariant::fromValue(DeviceRecord(peer));
    case BlockedRole:
        return m_policies && m_policies->policyOf(peer.id) == ReceivePolicy::block;
    default:
        return {};
    }
}

QHash<int, QByteArray> PeerListModel::roleNames() const {
    return {
        {IdRole, "peerId"},         {NameRole, "name"},     {CodeRole, "code"},
        {PlatformRole, "platform"}, {IconRole, "iconName"}, {DeviceRole, "device"},
        {BlockedRole, "blocked"},
    };
}

void PeerListModel::setOwnDevice(const DeviceInfo &device) {
    m_ownDevice = device;
    sync();
}

void PeerListModel::followPolicies(DevicePolicies &policies) {
    m_policies = &policies;
    connect(&policies, &DevicePolicies::changed, this, [this] {
        // The guard is needed because an empty list has no first or last index to name.
        if (count() > 0)
            emit dataChanged(index(0), index(count() - 1), {BlockedRole});
    });
    // Rows listed before the policies were set get their marks now, without waiting for a policy
    // to change.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {BlockedRole});
}

// Rows are matched by the peer's identifier: the ones that went are removed, then each
// visible peer is brought to its place, by a move when it was listed elsewhere (a rename
// changes its place in the name order) and by an insertion when it is new.
void PeerListModel::sync() {
    const QList<DeviceInfo> next =
        m_discovery ? visiblePeers(m_discovery->peers(), m_discovery->selfDevice(), m_ownDevice)
                    : QList<DeviceInfo>();
    const int countBefore = count();

    // Going from the end keeps the numbers of the rows still to be checked.
    for (int row = count() - 1; row >= 0; --row) {
        if (next.contains(m_rows[row]))
            continue;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }

    for (int row = 0; row < next.size(); ++row) {
        const DeviceInfo &peer = next[row];
        // The rows before this one already match the wanted list, so the search starts here. With
        // rows A, B, C and wanted A, C, B, C is found at 2 and moved to 1, after which B is
        // already in place at 2.
        const qsizetype at = m_rows.indexOf(peer, row);
        if (at < 0) {
            beginInsertRows({}, row, row);
            m_rows.insert(row, peer);
            endInsertRows();
            continue;
        }
        if (at != row) {
            // The row always moves towards the front, so the destination is simply its final
            // number; a move towards the end would have to name the place after it.
            beginMoveRows({}, int(at), int(at), {}, row);
            m_rows.move(at, row);
            endMoveRows();
        }
        // A moved row can have changed as well, as after a rename, so this check follows the move.
        if (!sameShown(m_rows[row], peer)) {
            m_rows[row] = peer;
            emit dataChanged(index(row), index(row));
        }
    }

    if (count() != countBefore)
        emit countChanged();
}

} // namespace wendrift
