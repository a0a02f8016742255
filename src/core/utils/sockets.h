#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>

class QAbstractSocket;
class QTcpSocket;

namespace wendrift {

// Resumes when the socket has news — data, written bytes, an end or an error — or when
// the timeout passes (a negative timeout never passes). Callers re-check the socket.
QCoro::Task<> waitForSocketActivity(QAbstractSocket *socket, std::chrono::milliseconds timeout);

// Closes the connection once what is queued has been written, then deletes the socket;
// a peer that never reads gets the connection aborted after the grace period.
void closeWhenWritten(QTcpSocket *socket, std::chrono::milliseconds grace = std::chrono::seconds{30});

// A signal a coroutine can wait on, fired by whoever has news for it.
class Wakeup : public QObject {
    Q_OBJECT
public:
    void fire() { emit fired(); }
signals:
    void fired();
};

} // namespace wendrift
