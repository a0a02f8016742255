/*
 * Duplicates the socket's descriptor for a thread and, when that thread reads, stops Qt's reading
 * until destruction.
 */
#include "transfer/socket_hand_over.h"

#include <QTcpSocket>

namespace wendrift {

SocketHandOver::SocketHandOver(QTcpSocket &socket, Reader reader)
    : m_socket(socket), m_readBufferSize(socket.readBufferSize()) {
    // Emptied first, so that the byte put back below is the only one in the buffer and skip(1)
    // removes exactly that.
    if (reader == Reader::thread)
        m_buffered = m_socket.readAll();
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return;
    m_descriptor = FileDescriptor::duplicate(int(m_socket.socketDescriptor()));
    if (reader == Reader::thread) {
        m_socket.setReadBufferSize(1);
        m_socket.ungetChar(0);
        m_plugged = true;
    }
}

SocketHandOver::~SocketHandOver() {
    if (!m_plugged)
        return;
    m_socket.skip(1);
    m_socket.setReadBufferSize(m_readBufferSize);
}

} // namespace wendrift
