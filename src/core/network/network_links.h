#pragma once

#include <QList>
#include <QString>

namespace wendrift {

class NetworkInfo;

// One local network this device beacons on: an interface's address, its network and the
// broadcast address that reaches that network.
struct NetworkLink {
    QString iface;
    int index = 0; // the system's interface index; 0 when not known
    QString ip;
    int prefixLength = 24;
    QString broadcast;

    // "192.168.1.0/24".
    QString network() const;
    // True when the IPv4 address lies on this link's network.
    bool contains(const QString &address) const;
    bool operator==(const NetworkLink &) const = default;
};

// An address that discovery does not beacon on, and why, in words a user reads. Loopback is
// never listed.
struct LeftOutLink {
    QString iface;
    QString ip;
    QString reason;
};

struct LinkScan {
    // The default route's interface first, then in the order the system lists them; one
    // link per broadcast address.
    QList<NetworkLink> used;
    QList<LeftOutLink> leftOut;
    QString defaultRoute; // the default route's interface; empty when there is none
};

// The networks to beacon on: interfaces that are up, with an IPv4 address that is neither
// loopback nor link-local, that can broadcast and are no tunnel or virtual adapter.
// Container and virtual machine bridges, their veth ends and VPN tunnels are used only when
// nothing else is there. Never fails: what cannot be read counts as absent.
LinkScan scanLinks(NetworkInfo &info);

} // namespace wendrift
