#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wendrift {

struct InterfaceAddresses {
    QString name;
    QStringList ipv4; // dotted texts, in the order the system lists them
};

// One IPv4 address of an interface, with what beacons on its network need.
struct InterfaceLink {
    QString name;
    int index = 0; // the system's interface index; 0 when not known
    QString ip;
    int prefixLength = 24;
    QString broadcast; // empty when the interface cannot broadcast
};

// What the system tells about its network. The queries may throw std::runtime_error.
class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;

    virtual std::optional<QString> wifiIpv4() = 0;
    virtual QList<InterfaceAddresses> interfaces() = 0;
    // Every address of the interfaces that are up. Without more knowledge of the system,
    // each address of interfaces() on a /24 network with its a.b.c.255 broadcast.
    virtual QList<InterfaceLink> links();
    // The interface of the default route, when there is one.
    virtual std::optional<QString> defaultRouteInterface() { return std::nullopt; }
};

} // namespace wendrift
