#pragma once

#include "network/network_links.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wendrift {

// A snapshot of the usable local network.
struct NetworkState {
    QString ip = QStringLiteral("127.0.0.1");
    QStringList subnets; // broadcast addresses a.b.c.255, no duplicates
    QStringList ifaces;  // interfaces that gave a counted address, no duplicates
    bool usable = false;
    // The networks beacons go out on, each with its own address; `ip` is the first one's.
    QList<NetworkLink> links;

    // The state when nothing was found: loopback address, no lists, not usable.
    static NetworkState empty() { return {}; }

    // Lists compare as sets; links in order, the first one being the default route's.
    bool operator==(const NetworkState &other) const;
    bool isMeaningfullyDifferentFrom(const NetworkState &other) const { return !(*this == other); }

    QString toString() const;
};

} // namespace wendrift
