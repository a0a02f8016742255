#pragma once

#include "support/file_descriptor.h"

#include <QByteArray>

class QTcpSocket;

namespace wendrift {

// Lends a connected Qt socket to a data thread for as long as it lives, through a descriptor
// of the thread's own, so that the thread keeps a connection that Qt aborts. When the thread
// reads, Qt must not: Qt reads nothing while its read buffer is full, so the buffer is kept
// at one byte with a byte of our own in it until the socket goes back.
class SocketHandOver {
public:
    enum class Reader { qt, thread };

    SocketHandOver(QTcpSocket &socket, Reader reader);
    ~SocketHandOver();
    SocketHandOver(const SocketHandOver &) = delete;
    SocketHandOver &operator=(const SocketHandOver &) = delete;

    // The thread's descriptor; none once the connection has closed.
    int descriptor() const { return m_descriptor.get(); }
    // What Qt had read already when the thread took over the reading.
    const QByteArray &buffered() const { return m_buffered; }

private:
    QTcpSocket &m_socket;
    QByteArray m_buffered;
    FileDescriptor m_descriptor;
    bool m_plugged = false;
    qint64 m_readBufferSize = 0;
};

} // namespace wendrift
