#pragma once

#include "devices/device_policies.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// The devices seen, newest first, as the settings list them: name, code, when last seen and
// the receive policy. It follows the store: a change that keeps the devices in their order
// changes the rows in place, so a row's controls keep the keyboard focus.
class KnownDeviceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by the devices section's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CodeRole, LastSeenRole, PolicyRole };

    explicit KnownDeviceListModel(DevicePolicies &policies, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<KnownDevice> &devices() const { return m_rows; }

signals:
    void countChanged();

private:
    void sync();

    QPointer<DevicePolicies> m_policies;
    QList<KnownDevice> m_rows;
};

} // namespace wendrift
