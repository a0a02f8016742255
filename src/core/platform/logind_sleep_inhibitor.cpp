/*
 * Turns a hold into an asynchronous Inhibit call to logind and keeps the descriptor that comes
 * back. hold() queues ask(), whose reply ends in takeLock() or cannotHold(), and release() may
 * come at any point in between. m_wanted is what the caller wants now; m_asking spans the time
 * from the queued ask() to the reply, so that at most one request is under way.
 */
#include "platform/logind_sleep_inhibitor.h"

#include "support/logging.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace wendrift {

void LogindSleepInhibitor::hold() {
    // Set before the early return: a hold that follows a release while a request is still under
    // way is then served by that request's reply.
    m_wanted = true;
    if (m_asking || m_lock.isValid())
        return;
    m_asking = true;
    QMetaObject::invokeMethod(this, &LogindSleepInhibitor::ask, Qt::QueuedConnection);
}

void LogindSleepInhibitor::ask() {
    // Released before the event loop got here, so the bus is not even connected to.
    if (!m_wanted) {
        m_asking = false;
        return;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        m_asking = false;
        cannotHold(QStringLiteral("there is no system bus"));
        return;
    }
    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // "block": sleep waits until the lock is closed, not only a moment before it goes.
    inhibit << QStringLiteral("sleep") << QStringLiteral("Wendrift")
            << QCoreApplication::translate("SleepInhibitor", "Files are being transferred")
            << QStringLiteral("block");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                // Cleared on failure too, so that the next hold() asks again instead of waiting
                // for a reply that has already come.
                m_asking = false;
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
                if (reply.isError())
                    cannotHold(reply.error().message());
                else
                    takeLock(reply.value());
            });
}

void LogindSleepInhibitor::release() {
    m_wanted = false;
    // Closing our copy of the descriptor is what lets the machine sleep again.
    m_lock = {};
}

void LogindSleepInhibitor::takeLock(const QDBusUnixFileDescriptor &lock) {
    // The transfers may have ended while logind answered.
    if (m_wanted)
        m_lock = lock;
}

void LogindSleepInhibitor::cannotHold(const QString &why) {
    if (m_told)
        return;
    m_told = true;
    qCInfo(lcPlatform).noquote() << "[Sleep] Cannot keep the machine awake during transfers:"
                                 << why;
}

} // namespace wendrift
