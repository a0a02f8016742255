/*
 * Builds a snapshot of the local network and classifies addresses and interface names. The
 * resolver gathers subnets and fallback addresses from the interface list, asks scanLinks for the
 * beacon links, then picks one address to stand for the device. It prefers the default route's
 * link, then the Wi-Fi address, the first private address and the first other one, with loopback
 * last. Each source may fail by itself without stopping the others.
 */
#include "network/network_utils.h"

#include "network/network_links.h"
#include "platform/network_info.h"
#include "support/logging.h"

#include <QDebug>
#include <QHostAddress>

#include <exception>
#include <optional>

namespace wendrift {

namespace {

const QString linkLocalPrefix = QStringLiteral("169.254.");
const QString loopback = QStringLiteral("127.0.0.1");

std::optional<QString> wifiAddress(NetworkInfo &info) {
    try {
        const std::optional<QString> address = info.wifiIpv4();
        if (!address || address->isEmpty() || *address == loopback)
            return std::nullopt;
        return address;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The whole part must parse: "12a" gives 0, not 12.
int leadingNumber(const QString &part) {
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

NetworkState resolveCurrentNetworkState(NetworkInfo &info) {
    const std::optional<QString> wifi = wifiAddress(info);

    NetworkState state;
    std::optional<QString> firstPrivate;
    std::optional<QString> firstOther;
    try {
        for (const InterfaceAddresses &iface : info.interfaces()) {
            if (isVirtualInterface(iface.name))
                continue;
            bool counted = false;
            for (const QString &address : iface.ipv4) {
                if (QHostAddress(address).isLoopback() || address.startsWith(linkLocalPrefix))
                    continue;
                // Binds to one of the two slots, so the first address of each kind is kept and
                // later ones are passed over.
                std::optional<QString> &candidate =
                    isPrivateLan(address) ? firstPrivate : firstOther;
                if (!candidate)
                    candidate = address;
                const QStringList parts = address.split(QLatin1Char('.'));
                if (parts.size() == 4) {
                    const QString broadcast =
                        parts.mid(0, 3).join(QLatin1Char('.')) + QStringLiteral(".255");
                    if (!state.subnets.contains(broadcast))
                        state.subnets.append(broadcast);
                }
                counted = true;
            }
            if (counted && !state.ifaces.contains(iface.name))
                state.ifaces.append(iface.name);
        }
    } catch (const std::exception &error) {
        qCWarning(lcNetwork).noquote()
            << "[NetworkUtils] Error enumerating network interfaces:" << error.what();
    }

    const LinkScan links = scanLinks(info);
    state.links = links.used;
    // A link on another interface may come first when the default route's one was left out, hence
    // the comparison.
    const bool onDefaultRoute =
        !state.links.isEmpty() && state.links.first().iface == links.defaultRoute;
    // A second card, a bridge or a VPN never changes the address the device is known by.
    if (onDefaultRoute)
        state.ip = state.links.first().ip;
    else if (wifi && !wifi->startsWith(linkLocalPrefix))
        state.ip = *wifi;
    else if (firstPrivate)
        state.ip = *firstPrivate;
    else if (firstOther)
        state.ip = *firstOther;
    else
        state.ip = loopback;
    // An address alone is not enough: if the interface list could not be read, there are no
    // subnets and the state stays unusable even with a Wi-Fi address.
    state.usable = state.ip != loopback && !state.subnets.isEmpty();
    return state;
}

bool isPrivateLan(const QString &address) {
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    const int a = leadingNumber(parts[0]);
    const int b = leadingNumber(parts[1]);
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}

bool isVirtualInterface(const QString &name) {
    const QString lower = name.toLower();
    // Tested before the markers, so a Wi-Fi Direct name counts as real even if it also holds one
    // of them.
    if (lower.contains(QStringLiteral("wi-fi direct")) ||
        lower.contains(QStringLiteral("wifi direct")))
        return false;
    static const char *const markers[] = {
        "hyper-v", "hyperv", "vethernet", "wsl",  "loopback",  "virtualbox", "vmware",
        "vpn",     "tap-",   "tun",       "utun", "wireguard", "docker",     "br-"};
    // Markers match anywhere in the lowercased name, so "tun" also covers "utun3"; "wg0" holds
    // none of them and passes.
    for (const char *marker : markers) {
        if (lower.contains(QLatin1String(marker)))
            return true;
    }
    return lower.startsWith(QStringLiteral("isatap")) || lower.startsWith(QStringLiteral("teredo"));
}

} // namespace wendrift
