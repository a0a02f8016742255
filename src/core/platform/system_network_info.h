#pragma once

#include "platform/network_info.h"

namespace wendrift {

// Network information from the running Linux system: the Wi-Fi address is the first IPv4
// address of an interface that is up and wireless; interfaces come from Qt.
class SystemNetworkInfo : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override;
    QList<InterfaceAddresses> interfaces() override;
};

} // namespace wendrift
