#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

namespace wendrift {

// One app per user and config folder. The first start listens on a local socket named after
// the config folder; a later start hands its items over that socket, waits for the running
// app to take them, and ends. A local socket needs no session bus, so this works wherever
// the app itself does.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This process is the instance: it listens for later starts.
        First,
        // No socket can be made (no writable runtime folder): this process runs on its own.
        Alone,
        // The running instance took the items: this process is done.
        HandedOver,
        // An instance listens but did not take the items in time.
        Unanswered,
    };

    // The socket of the app that uses this config folder: in XDG_RUNTIME_DIR, else in the
    // temporary folder with the user's id in its name.
    static QString socketPathFor(const QString &configFolder);

    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);

    // Hands the absolute paths, and the activation token this start was launched with (if
    // any), to the running instance or becomes it. Blocks for a moment (at most a few
    // seconds): meant for the start, before the event loop runs.
    Claim claim(const QStringList &paths, const QString &activationToken = {});

signals:
    // A later start handed these absolute paths over (none when it was started without),
    // with its activation token (empty when it had none).
    void pathsHandedIn(const QStringList &paths, const QString &activationToken);

private:
    bool handOver(QLocalSocket &socket, const QStringList &paths, const QString &activationToken);
    void acceptConnections();
    void readMessage(QLocalSocket &socket);

    const QString m_socketPath;
    QLocalServer m_server;
};

} // namespace wendrift
