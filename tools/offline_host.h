#pragma once

// What the tools that host the real app share: a machine without a network, and ports of
// their own, so that nothing they run reaches the LAN or meets a running Wendrift.

#include "platform/network_info.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QUdpSocket>

namespace wendrift::tools {

class NoNetwork : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override { return std::nullopt; }
    QList<InterfaceAddresses> interfaces() override { return {}; }
};

inline quint16 freeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

inline quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress);
    return probe.localPort();
}

} // namespace wendrift::tools
