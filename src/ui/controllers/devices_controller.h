#pragma once

#include "controllers/screen_controller.h"
#include "models/known_device_list_model.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace wendrift {

// The settings' Devices section: the devices seen with their receive policies, which the
// user changes or forgets, and the size up to which trusted devices are accepted without a
// question.
class DevicesController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wendrift::KnownDeviceListModel *devices READ devices NOTIFY servicesAttached)
    Q_PROPERTY(QStringList limitChoices READ limitChoices CONSTANT)
    Q_PROPERTY(int limitIndex READ limitIndex WRITE setLimitIndex NOTIFY limitChanged)

public:
    // The sizes offered for "Accept automatically up to", smallest first.
    static const QList<qint64> limits;

    explicit DevicesController(QObject *parent = nullptr);

    KnownDeviceListModel *devices() const { return m_devices; }
    // "100.00 MB", "1.00 GB", …
    QStringList limitChoices() const;
    // The choice of the stored limit: the largest choice not above it.
    int limitIndex() const;
    void setLimitIndex(int index);

    // Ask = 0, Accept automatically = 1, Block = 2, as ReceivePolicy counts them.
    Q_INVOKABLE void setPolicy(const QString &deviceId, int policy);
    Q_INVOKABLE void forget(const QString &deviceId);

signals:
    void limitChanged();

private:
    void servicesReady(AppServices &services) override;
    QString nameOf(const QString &deviceId) const;
    bool store(const std::function<void()> &change);

    QPointer<DevicePolicies> m_policies;
    KnownDeviceListModel *m_devices = nullptr;
};

} // namespace wendrift
