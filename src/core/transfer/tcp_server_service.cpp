/*
 * Listens for TCP connections over IPv4 and passes each accepted socket, with its peer's address,
 * to the handler given to start. Stopping destroys the listening server but not the sockets
 * already handed on.
 */
#include "transfer/tcp_server_service.h"

#include "support/errors.h"
#include "support/logging.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>

namespace wendrift {

TcpServerService::TcpServerService(QObject *parent) : QObject(parent) {}

TcpServerService::~TcpServerService() = default;

void TcpServerService::start(quint16 port, ConnectionHandler onConnection) {
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress::AnyIPv4, port))
        throw TransferError("Cannot listen on TCP port " + std::to_string(port) + ": " +
                            server->errorString().toStdString());
    // Reached only once listening has succeeded, so a start that throws leaves the earlier handler
    // and server in place.
    m_onConnection = std::move(onConnection);
    m_serverSocket = std::move(server);
    connect(m_serverSocket.get(), &QTcpServer::newConnection, this,
            &TcpServerService::acceptPending);
    qCInfo(lcTransfer).noquote() << "[TcpServer] Listening on port" << m_serverSocket->serverPort();
}

void TcpServerService::stop() {
    m_serverSocket.reset();
}

bool TcpServerService::isListening() const {
    return m_serverSocket && m_serverSocket->isListening();
}

quint16 TcpServerService::port() const {
    return m_serverSocket ? m_serverSocket->serverPort() : 0;
}

void TcpServerService::acceptPending() {
    // Takes all that are waiting, since several connections may have queued up by the time this
    // runs.
    while (QTcpSocket *connection = m_serverSocket->nextPendingConnection()) {
        // The server is the socket's parent and would delete it on stop; without a parent it is
        // the handler's to delete.
        connection->setParent(nullptr);
        connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_onConnection(connection, connection->peerAddress().toString());
    }
}

} // namespace wendrift
