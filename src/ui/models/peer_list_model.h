#pragma once

#include "identity/device_info.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace wendrift {

class DevicePolicies;
class DiscoveryService;

// The devices this one can send to: discovery's peers, sorted by name, that are in
// receiving mode and are not this device, by identifier or by address. "This device" is
// discovery's record of it when it has one, else the record the start built.
QList<DeviceInfo> visiblePeers(const QList<DeviceInfo> &peers,
                               const std::optional<DeviceInfo> &selfDevice,
                               const DeviceInfo &ownDevice);

// The visible peers as rows for the Send tab's list. It follows discovery's notifications
// row by row: a peer that comes inserts its row, one that goes removes it, a rename moves
// it, and the beacons that only repeat a peer (every 2 s each) change nothing, so the list
// neither flickers nor loses the keyboard focus of a tile.
class PeerListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by the Send tab's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        CodeRole,
        PlatformRole,
        IconRole,
        DeviceRole,
        BlockedRole,
    };

    explicit PeerListModel(DiscoveryService &discovery, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<DeviceInfo> &peers() const { return m_rows; }

    // This device as the start built it; it stands for this device until discovery has
    // a record of its own.
    void setOwnDevice(const DeviceInfo &device);
    // Marks the peers these policies block; the marks follow their changes.
    void followPolicies(DevicePolicies &policies);

signals:
    void countChanged();

private:
    void sync();

    QPointer<DiscoveryService> m_discovery;
    QPointer<DevicePolicies> m_policies;
    DeviceInfo m_ownDevice;
    QList<DeviceInfo> m_rows;
};

} // namespace wendrift
