#include "single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include "support/logging.h"
#include <unistd.h>

namespace wendrift {

namespace {

// Far more than the longest command line the kernel passes to a program.
constexpr qint64 maxMessageBytes = 4 * 1024 * 1024;
constexpr int connectWaitMs = 1000;
constexpr int answerWaitMs = 5000;
// Longer than another start's whole claim, which holds the lock.
constexpr int lockWaitMs = 3 * answerWaitMs;
const QByteArray answer = QByteArrayLiteral("ok\n");
const QString pathsKey = QStringLiteral("paths");
const QString tokenKey = QStringLiteral("activationToken");

struct HandOver {
    QStringList paths;
    QString activationToken;
};

// A hand-over is one line of JSON, {"paths": ["/abs/a", …], "activationToken": "…"}; the
// token is left out when the start had none, as by the starts of earlier versions.
std::optional<HandOver> parseMessage(const QByteArray &line) {
    const QJsonObject message = QJsonDocument::fromJson(line).object();
    const QJsonValue paths = message.value(pathsKey);
    const QJsonValue token = message.value(tokenKey);
    if (!paths.isArray() || !(token.isUndefined() || token.isString()))
        return std::nullopt;
    HandOver parsed{{}, token.toString()};
    for (const QJsonValue &path : paths.toArray()) {
        if (!path.isString() || !QDir::isAbsolutePath(path.toString()))
            return std::nullopt;
        parsed.paths.append(path.toString());
    }
    return parsed;
}

} // namespace

QString SingleInstance::socketPathFor(const QString &configFolder) {
    const QByteArray folder = QDir::cleanPath(QFileInfo(configFolder).absoluteFilePath()).toUtf8();
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/wendrift-") + id;
    return QDir::tempPath() + QStringLiteral("/wendrift-%1-%2").arg(::getuid()).arg(id);
}

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::Claim SingleInstance::claim(const QStringList &paths,
                                            const QString &activationToken) {
    // Starts at the same moment take turns, so that exactly one of them listens.
    QLockFile turn(m_socketPath + QStringLiteral(".lock"));
    if (!turn.tryLock(lockWaitMs)) {
        qCWarning(lcApp).noquote() << "[Instance] Cannot lock" << turn.fileName()
                                   << "- running without taking files from later starts";
        return Claim::Alone;
    }
    // In a shared temporary folder a socket of another user's could stand in the way.
    const QFileInfo existing(m_socketPath);
    if (existing.exists() && existing.ownerId() != ::getuid()) {
        qCWarning(lcApp).noquote() << "[Instance]" << m_socketPath
                                   << "belongs to another user - running without taking files "
                                      "from later starts";
        return Claim::Alone;
    }
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (socket.waitForConnected(connectWaitMs))
        return handOver(socket, paths, activationToken) ? Claim::HandedOver : Claim::Unanswered;

    // Nobody listens: the socket file of an instance that ended without removing it goes.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server.listen(m_socketPath)) {
        qCWarning(lcApp).noquote()
            << "[Instance] Cannot listen on" << m_socketPath << "-" << m_server.errorString()
            << "- running without taking files from later starts";
        return Claim::Alone;
    }
    return Claim::First;
}

// Blocking waits are fine here: no event loop runs yet in this process.
bool SingleInstance::handOver(QLocalSocket &socket, const QStringList &paths,
                              const QString &activationToken) {
    QJsonObject fields{{pathsKey, QJsonArray::fromStringList(paths)}};
    if (!activationToken.isEmpty())
        fields.insert(tokenKey, activationToken);
    const QByteArray message = QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(answerWaitMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerWaitMs))
            return false;
    }
    return socket.readLine() == answer;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        socket->setReadBufferSize(maxMessageBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(*socket); });
        // A start that connects and says nothing is not waited for.
        QTimer::singleShot(answerWaitMs, socket, &QLocalSocket::abort);
    }
}

void SingleInstance::readMessage(QLocalSocket &socket) {
    if (!socket.canReadLine()) {
        if (socket.bytesAvailable() >= maxMessageBytes) {
            qCWarning(lcApp).noquote()
                << "[Instance] Refused a hand-over longer than" << maxMessageBytes << "bytes";
            socket.abort();
        }
        return;
    }
    const std::optional<HandOver> received = parseMessage(socket.readLine());
    if (!received) {
        qCWarning(lcApp).noquote() << "[Instance] Refused a malformed hand-over";
        socket.abort();
        return;
    }
    socket.write(answer);
    socket.disconnectFromServer();
    emit pathsHandedIn(received->paths, received->activationToken);
}

} // namespace wendrift
