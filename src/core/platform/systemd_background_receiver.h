#pragma once

#include "platform/background_receiver.h"

#include <QDBusConnection>
#include <QString>

namespace wendrift {

// The wendrift-receive user service, asked about and stopped through the user's systemd on
// the session bus.
class SystemdBackgroundReceiver : public BackgroundReceiver {
public:
    static inline const QString unitName = QStringLiteral("wendrift-receive.service");

    explicit SystemdBackgroundReceiver(QDBusConnection bus = QDBusConnection::sessionBus())
        : m_bus(std::move(bus)) {}

    QCoro::Task<bool> isRunning() override;
    QCoro::Task<bool> stop() override;

private:
    // The unit's state ("active", "deactivating", "inactive", …); empty when systemd does
    // not know the unit or cannot be asked.
    QCoro::Task<QString> activeState();

    QDBusConnection m_bus;
};

} // namespace wendrift
