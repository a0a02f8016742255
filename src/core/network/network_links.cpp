/*
 * Decides which of the machine's IPv4 addresses discovery beacons on, and gives a reason for those
 * it leaves out, loopback aside. A scan goes in two passes: the first drops addresses that are
 * unusable by themselves, the second weighs the rest against each other. The default route's
 * interface is put first in between, because the first link on a broadcast address wins. Failures
 * to read the system become an empty list or no default route, so a scan still returns a result.
 */
#include "network/network_links.h"

#include "network/network_utils.h"
#include "platform/network_info.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <algorithm>
#include <exception>
#include <optional>

namespace wendrift {

namespace {

// Names of bridges for containers and virtual machines, their veth ends, and VPN tunnels:
// a peer is rarely behind them, and their addresses confuse one behind the real network.
bool isBridgeOrTunnel(const QString &name) {
    static const char *const prefixes[] = {"docker", "br-", "virbr", "veth",      "cni", "flannel",
                                           "podman", "tun", "wg",    "tailscale", "zt"};
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char *prefix) { return name.startsWith(QLatin1String(prefix)); });
}

// The first reason that fits is the one reported; nullopt lets the link go on to the second pass.
std::optional<QString> reasonToLeaveOut(const InterfaceLink &link) {
    const QHostAddress address(link.ip);
    if (address.isLinkLocal())
        return QCoreApplication::translate("NetworkLinks",
                                           "a link-local address, given when no network answered");
    if (link.broadcast.isEmpty())
        return QCoreApplication::translate("NetworkLinks",
                                           "it cannot broadcast (a point-to-point link)");
    if (isVirtualInterface(link.name))
        return QCoreApplication::translate("NetworkLinks",
                                           "a tunnel, VPN or virtual machine adapter");
    return std::nullopt;
}

// Quiet: the network state's own scan of the same interfaces logs a failure.
QList<InterfaceLink> systemLinks(NetworkInfo &info) {
    try {
        return info.links();
    } catch (const std::exception &) {
        return {};
    }
}

std::optional<QString> defaultRoute(NetworkInfo &info) {
    try {
        return info.defaultRouteInterface();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The initializers must follow the order of NetworkLink's fields, as C++ requires.
NetworkLink linkOf(const InterfaceLink &link) {
    return {.iface = link.name,
            .index = link.index,
            .ip = link.ip,
            .prefixLength = link.prefixLength,
            .broadcast = link.broadcast};
}

} // namespace

QString NetworkLink::network() const {
    const quint32 mask = prefixLength <= 0 ? 0 : ~quint32(0) << (32 - prefixLength);
    return QHostAddress(QHostAddress(ip).toIPv4Address() & mask).toString() + QLatin1Char('/') +
           QString::number(prefixLength);
}

bool NetworkLink::contains(const QString &address) const {
    return QHostAddress(address).isInSubnet(QHostAddress(ip), prefixLength);
}

LinkScan scanLinks(NetworkInfo &info) {
    QList<InterfaceLink> candidates;
    LinkScan scan;
    for (const InterfaceLink &link : systemLinks(info)) {
        const QHostAddress address(link.ip);
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback())
            continue;
        if (const std::optional<QString> reason = reasonToLeaveOut(link))
            scan.leftOut.append({link.name, link.ip, *reason});
        else
            candidates.append(link);
    }
    // Settled over all candidates before the second pass: virbr0 alone is used, but beside eth0 it
    // is left out.
    const bool onlyBridges =
        std::all_of(candidates.cbegin(), candidates.cend(),
                    [](const auto &link) { return isBridgeOrTunnel(link.name); });
    scan.defaultRoute = defaultRoute(info).value_or(QString());
    // Stable, so the other links keep the system's order. If the default route's interface is not
    // a candidate, nothing moves.
    std::stable_partition(candidates.begin(), candidates.end(), [&](const InterfaceLink &link) {
        return !scan.defaultRoute.isEmpty() && link.name == scan.defaultRoute;
    });
    for (const InterfaceLink &link : std::as_const(candidates)) {
        const bool sameBroadcast =
            std::any_of(scan.used.cbegin(), scan.used.cend(),
                        [&](const NetworkLink &used) { return used.broadcast == link.broadcast; });
        if (!onlyBridges && isBridgeOrTunnel(link.name))
            scan.leftOut.append({link.name, link.ip,
                                 QCoreApplication::translate(
                                     "NetworkLinks", "a container or virtual machine bridge, or a "
                                                     "VPN tunnel, beside a real network")});
        else if (sameBroadcast)
            scan.leftOut.append({link.name, link.ip,
                                 QCoreApplication::translate(
                                     "NetworkLinks", "its network is reached through another "
                                                     "address already")});
        else
            scan.used.append(linkOf(link));
    }
    return scan;
}

} // namespace wendrift
