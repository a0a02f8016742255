/*
 * Mirrors the devices of the policy store as rows. The constructor takes the first copy, and each
 * change of the store runs sync, which does nothing, updates the rows in place or resets the list,
 * whichever is the least that fits. Rows are read from the copy, so data() does not touch the
 * store.
 */
#include "models/known_device_list_model.h"

#include "identity/identity.h"

#include <QLocale>

namespace wendrift {

namespace {

// The order of the identifiers counts: two results are equal only for the same devices in the same
// places.
QStringList idsOf(const QList<KnownDevice> &devices) {
    QStringList ids;
    for (const KnownDevice &device : devices)
        ids.append(device.id);
    return ids;
}

} // namespace

KnownDeviceListModel::KnownDeviceListModel(DevicePolicies &policies, QObject *parent)
    : QAbstractListModel(parent), m_policies(&policies), m_rows(policies.devices()) {
    connect(&policies, &DevicePolicies::changed, this, &KnownDeviceListModel::sync);
}

int KnownDeviceListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant KnownDeviceListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const KnownDevice &device = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return device.name.isEmpty() ? tr("Unnamed device") : device.name;
    case IdRole:
        return device.id;
    case CodeRole:
        // The code is worked out from the address on reading; a device without an address shows an
        // empty one.
        return device.address.isEmpty() ? QString() : deviceCode(device.address);
    case LastSeenRole:
        return device.lastSeen.isValid()
                   ? tr("Last seen %1")
                         .arg(QLocale().toString(device.lastSeen, QLocale::ShortFormat))
                   : tr("Not seen yet");
    case PolicyRole:
        return int(device.policy);
    default:
        return {};
    }
}

QHash<int, QByteArray> KnownDeviceListModel::roleNames() const {
    return {{IdRole, "deviceId"},
            {NameRole, "name"},
            {CodeRole, "code"},
            {LastSeenRole, "lastSeen"},
            {PolicyRole, "policy"}};
}

void KnownDeviceListModel::sync() {
    // Once the store is destroyed the pointer is null and the next list is empty.
    const QList<KnownDevice> next = m_policies ? m_policies->devices() : QList<KnownDevice>();
    if (next == m_rows)
        return;
    if (idsOf(next) == idsOf(m_rows)) {
        m_rows = next;
        // The list cannot be empty here, since two empty lists are equal and have returned above,
        // so both indexes are valid. Naming no roles marks them all as changed.
        emit dataChanged(index(0), index(count() - 1));
        return;
    }
    // A reset covers devices that came, went or changed places. A swap of two devices resets the
    // list but leaves the count, so countChanged stays silent.
    const int countBefore = count();
    beginResetModel();
    m_rows = next;
    endResetModel();
    if (count() != countBefore)
        emit countChanged();
}

} // namespace wendrift
