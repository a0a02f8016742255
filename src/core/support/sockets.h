#pragma once

#include "support/wakeup.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>

class QAbstractSocket;
class QHostAddress;
class QTcpSocket;

namespace wendrift {

class CancelToken;

// Resumes when the socket has news — data, written bytes, an end or an error —, when the
// token (if any) is cancelled, or when the timeout passes (a negative timeout never
// passes). Callers re-check the socket.
QCoro::Task<> waitForSocketActivity(QAbstractSocket *socket, std::chrono::milliseconds timeout,
                                    const CancelToken *token = nullptr);

// Connects the socket and answers whether the connection stands. A refusal or an error
// ends the wait at once; when the time is up the attempt is abandoned.
QCoro::Task<bool> connectWithin(QTcpSocket *socket, const QHostAddress &address, quint16 port,
                                std::chrono::milliseconds timeout);

// Closes the connection once what is queued has been written, then deletes the socket;
// a peer that never reads gets the connection aborted after the grace period.
void closeWhenWritten(QTcpSocket *socket,
                      std::chrono::milliseconds grace = std::chrono::seconds{30});

// Writes what the non-blocking socket takes now, past Qt's queue and without a signal if the
// peer has gone. Answers the bytes written (0 when it takes none now), or -1 when the
// connection failed.
qint64 sendNow(int socket, const char *data, qint64 size);

} // namespace wendrift
