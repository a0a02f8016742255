#pragma once

#include "platform/network_info.h"

namespace wendrift::test {

// A machine without any network: a start must still complete, and nothing reaches a LAN.
class NoNetwork : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override { return std::nullopt; }
    QList<InterfaceAddresses> interfaces() override { return {}; }
};

} // namespace wendrift::test
