/*
 * Lets coroutines wait for socket news, and closes sockets without dropping queued bytes.
 */
#include "utils/sockets.h"

#include <QAbstractSocket>
#include <QCoroSignal>
#include <QTcpSocket>
#include <QTimer>

namespace wendrift {

QCoro::Task<> waitForSocketActivity(QAbstractSocket *socket, std::chrono::milliseconds timeout) {
    // Lives in the coroutine frame, so its connections end with the wait. News from before the
    // call does not wake it.
    Wakeup wakeup;
    QObject::connect(socket, &QAbstractSocket::readyRead, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QAbstractSocket::bytesWritten, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QAbstractSocket::disconnected, &wakeup, &Wakeup::fire);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &wakeup, &Wakeup::fire);
    // The socket may be gone on resumption, so callers need a way to notice that before touching
    // it.
    QObject::connect(socket, &QObject::destroyed, &wakeup, &Wakeup::fire);
    co_await qCoro(&wakeup, &Wakeup::fired, timeout);
}

void closeWhenWritten(QTcpSocket *socket, std::chrono::milliseconds grace) {
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // With nothing left to write, the socket can disconnect at once, and no timer is needed.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // The socket is the timer's context, so deleting it earlier cancels the abort.
    QTimer::singleShot(grace, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace wendrift
