#pragma once

#include "network/network_state.h"

#include <QString>

namespace wendrift {

class NetworkInfo;

// The usable local network right now, from the Wi-Fi address and the interface list.
// Never fails: what cannot be read counts as absent.
NetworkState resolveCurrentNetworkState(NetworkInfo &info);

// 10/8, 172.16/12 and 192.168/16.
bool isPrivateLan(const QString &address);

// Tunnels, bridges, VPNs and virtual machines' adapters, by name.
bool isVirtualInterface(const QString &name);

} // namespace wendrift
