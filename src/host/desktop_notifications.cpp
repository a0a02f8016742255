/*
 * Wraps the freedesktop notification interface on the bus it is given. Calls go out
 * asynchronously, and the two queries are coroutines that answer nullopt for a closed bus, an
 * error reply or an empty one. What the server signals is passed on without filtering by id, so a
 * caller keeps the id show() gave it to match later events and to close the notification.
 */
#include "desktop_notifications.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace wendrift {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)) {
    if (!m_bus.isConnected())
        return;
    // String-based slots are matched at run time against these signatures: a renamed slot or a
    // changed parameter type still compiles but no longer receives the signal.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

QDBusMessage DesktopNotifications::methodCall(const QString &method) const {
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

QCoro::Task<std::optional<QStringList>> DesktopNotifications::capabilities() {
    if (!m_bus.isConnected())
        co_return std::nullopt;
    const QDBusMessage reply =
        co_await m_bus.asyncCall(methodCall(QStringLiteral("GetCapabilities")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return reply.arguments().constFirst().toStringList();
}

QCoro::Task<std::optional<uint>> DesktopNotifications::show(Notification notification) {
    if (!m_bus.isConnected())
        co_return std::nullopt;
    // The server finds the app's name and icon through its desktop entry.
    const QString desktopEntry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    // Notify takes its arguments by position and D-Bus type: name, id to replace, icon, summary,
    // body, actions, hints, timeout. The 0 replaces nothing, and uint() keeps it from being sent
    // as a signed integer.
    call << QGuiApplication::applicationDisplayName() << uint(0) << desktopEntry
         << notification.summary << notification.body << notification.actions << hints
         << notification.expireTimeoutMs;
    const QDBusMessage reply = co_await m_bus.asyncCall(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return reply.arguments().constFirst().toUInt();
}

void DesktopNotifications::close(uint id) {
    QDBusMessage call = methodCall(QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call);
}

void DesktopNotifications::onActionInvoked(uint id, const QString &key) {
    emit actionInvoked(id, key);
}

// The reason code is dropped, so listeners cannot tell a dismissal from an expiry.
void DesktopNotifications::onClosed(uint id, uint) {
    emit closed(id);
}

} // namespace wendrift
