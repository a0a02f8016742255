#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace wendrift {

// The desktop's notification server: org.freedesktop.Notifications on the session bus.
// Without a bus or a server nothing is shown and nothing is reported.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    struct Notification {
        QString summary;
        // Markup where the server offers "body-markup": escape text that is not meant as such.
        QString body;
        // Pairs of key and label where the server offers "actions"; the key "default" stands
        // for a click on the notification itself.
        QStringList actions;
        // 0 keeps it until it is closed; -1 leaves the time to the server.
        int expireTimeoutMs = -1;
    };

    explicit DesktopNotifications(QDBusConnection bus, QObject *parent = nullptr);

    // What the server offers ("actions", "body-markup", …); nothing without a server.
    QCoro::Task<std::optional<QStringList>> capabilities();
    // The id of the notification shown; nothing when none could be.
    QCoro::Task<std::optional<uint>> show(Notification notification);
    // Takes a shown notification away.
    void close(uint id);

signals:
    void actionInvoked(uint id, const QString &key);
    // The server took the notification away: the user dismissed it, it expired, or close().
    void closed(uint id);

private slots:
    void onActionInvoked(uint id, const QString &key);
    void onClosed(uint id, uint reason);

private:
    QDBusMessage methodCall(const QString &method) const;

    QDBusConnection m_bus;
};

} // namespace wendrift
