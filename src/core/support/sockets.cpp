#include "support/sockets.h"

#include "support/cancel_token.h"

#include <QAbstractSocket>
#include <QCoroSignal>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>

namespace wendrift {

QCoro::Task<> waitForSocketActivity(QAbstractSocket *socket, std::chrono::milliseconds timeout,
                                    const CancelToken *token) {
    Wakeup wakeup;
    if (token)
        QObject::connect(token, &CancelToken::cancelRequested, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QAbstractSocket::readyRead, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QAbstractSocket::bytesWritten, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QAbstractSocket::disconnected, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QObject::destroyed, &wakeup, &Wakeup::fire);
    co_await qCoro(&wakeup, &Wakeup::fired, timeout);
}

qint64 sendNow(int socket, const char *data, qint64 size) {
    while (true) {
        const ssize_t sent = ::send(socket, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0)
            return sent;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN ? 0 : -1;
    }
}

QCoro::Task<bool> connectWithin(QTcpSocket *socket, const QHostAddress &address, quint16 port,
                                std::chrono::milliseconds timeout) {
    Wakeup wakeup;
    QObject::connect(socket, &QAbstractSocket::stateChanged, &wakeup, &Wakeup::fire);
    socket->connectToHost(address, port);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (socket->state() != QAbstractSocket::ConnectedState &&
           socket->state() != QAbstractSocket::UnconnectedState) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0) {
            socket->abort();
            co_return false;
        }
        co_await nextEmission(&wakeup, &Wakeup::fired, remaining);
    }
    co_return socket->state() == QAbstractSocket::ConnectedState;
}

void closeWhenWritten(QTcpSocket *socket, std::chrono::milliseconds grace) {
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QTimer::singleShot(grace, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace wendrift
