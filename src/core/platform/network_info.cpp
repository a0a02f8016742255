/*
 * Builds links from interfaces() alone: the last part of each address becomes 255, while index and
 * prefix length keep their defaults.
 */
#include "platform/network_info.h"

namespace wendrift {

QList<InterfaceLink> NetworkInfo::links() {
    QList<InterfaceLink> links;
    for (const InterfaceAddresses &iface : interfaces()) {
        for (const QString &ip : iface.ipv4)
            links.append(
                {.name = iface.name,
                 .ip = ip,
                 .broadcast = ip.section(QLatin1Char('.'), 0, 2) + QStringLiteral(".255")});
    }
    return links;
}

} // namespace wendrift
