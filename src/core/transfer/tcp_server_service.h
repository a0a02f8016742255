#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace wendrift {

// The listening socket for transfers.
class TcpServerService : public QObject {
    Q_OBJECT
public:
    using ConnectionHandler = std::function<void(QTcpSocket *connection, const QString &peerIp)>;

    explicit TcpServerService(QObject *parent = nullptr);
    ~TcpServerService() override;

    // Listens on every IPv4 address; throws TransferError when the port cannot be bound.
    // Each accepted connection gets TCP_NODELAY and goes to the handler, which owns it.
    void start(quint16 port, ConnectionHandler onConnection);
    // Closes the listening socket; connections already handed over stay.
    void stop();
    bool isListening() const;
    quint16 port() const;

private:
    void acceptPending();

    std::unique_ptr<QTcpServer> m_serverSocket;
    ConnectionHandler m_onConnection;
};

} // namespace wendrift
