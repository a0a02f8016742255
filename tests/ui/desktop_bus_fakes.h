#pragma once

// Services of the desktop's session bus that this machine has none of, played by the test
// on connections of their own.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

namespace wendrift::test {

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationPath = QStringLiteral("/org/freedesktop/Notifications");

// The desktop's notification server as the session bus offers it, on a connection of its
// own: it keeps what it is asked to show and to close, and plays the user's clicks.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        QString summary;
        QString body;
        QStringList actions;
        int expireTimeoutMs;
    };

    explicit FakeNotificationServer(QStringList capabilities)
        : m_capabilities(std::move(capabilities)),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("fake-notification-server"))) {}

    ~FakeNotificationServer() override {
        m_bus.unregisterService(notificationService);
        m_bus.unregisterObject(notificationPath);
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    bool start() {
        return m_bus.registerObject(notificationPath, this, QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(notificationService);
    }

    // The user clicks the action of that key, "default" being the notification itself.
    void invoke(uint id, const QString &key) {
        QDBusMessage signal = QDBusMessage::createSignal(notificationPath, notificationService,
                                                         QStringLiteral("ActionInvoked"));
        signal << id << key;
        m_bus.send(signal);
    }

    // Ids start at 1; the id of the notification shown last.
    uint lastId() const { return uint(shown.size()); }

    QList<Shown> shown;
    QList<uint> closed;
    int capabilityQuestions = 0;

public slots:
    QStringList GetCapabilities() {
        ++capabilityQuestions;
        return m_capabilities;
    }

    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int expireTimeoutMs) {
        shown.append({summary, body, actions, expireTimeoutMs});
        return lastId();
    }

    void CloseNotification(uint id) { closed.append(id); }

private:
    QStringList m_capabilities;
    QDBusConnection m_bus;
};

// The tray host's registry (a status-notifier watcher) as a desktop with a tray offers it:
// it says a host is there and keeps the items that register. Qt asks it with blocking calls,
// so it answers from a thread of its own. Qt looks for it once per process, when a tray icon
// is first asked about.
class FakeStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    FakeStatusNotifierWatcher()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("fake-status-notifier-watcher"))) {
        m_thread.start();
        moveToThread(&m_thread);
    }
    ~FakeStatusNotifierWatcher() override {
        m_bus.unregisterService(service);
        m_bus.unregisterObject(path);
        QDBusConnection::disconnectFromBus(m_bus.name());
        m_thread.quit();
        m_thread.wait();
    }

    bool start() {
        return m_bus.registerObject(path, this,
                                    QDBusConnection::ExportAllSlots |
                                        QDBusConnection::ExportAllProperties) &&
               m_bus.registerService(service);
    }

    // The user clicks the item in the tray.
    void activate(const QString &item) {
        QDBusMessage click = QDBusMessage::createMethodCall(
            item.section(QLatin1Char('/'), 0, 0), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        click << 0 << 0;
        m_bus.asyncCall(click);
    }

    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const {
        const QMutexLocker lock(&m_mutex);
        return m_items;
    }

public slots:
    void RegisterStatusNotifierItem(const QString &item) {
        const QMutexLocker lock(&m_mutex);
        m_items.append(item);
    }
    void RegisterStatusNotifierHost(const QString &) {}

private:
    const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    const QString path = QStringLiteral("/StatusNotifierWatcher");
    QThread m_thread;
    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    QStringList m_items;
};

} // namespace wendrift::test
