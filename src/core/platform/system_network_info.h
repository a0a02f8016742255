#pragma once

#include "platform/network_info.h"

namespace wendrift {

// Network information from the running Linux system: the Wi-Fi address is the first IPv4
// address of an interface that is up and wireless; interfaces and their networks come
// from Qt, the default route from the kernel's routing table.
class SystemNetworkInfo : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override;
    QList<InterfaceAddresses> interfaces() override;
    QList<InterfaceLink> links() override;
    std::optional<QString> defaultRouteInterface() override;
};

} // namespace wendrift
