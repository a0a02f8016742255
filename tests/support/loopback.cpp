/*
 * Binds a short-lived socket to port 0, so that the system picks a free port, and releases it on
 * return.
 */
#include "support/loopback.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QUdpSocket>

namespace wendrift::test {

quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress);
    return probe.localPort();
}

quint16 freeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

} // namespace wendrift::test
