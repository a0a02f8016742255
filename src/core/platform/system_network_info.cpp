/*
 * Reads the network state afresh on each call, from Qt's interface list, sysfs and the kernel's
 * route table, and keeps nothing between calls. The interface queries skip what is not up and take
 * IPv4 entries only. wifiIpv4() and interfaces() share ipv4Of(), while links() walks the entries
 * itself because it also needs their prefix length and broadcast.
 */
#include "platform/system_network_info.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

namespace wendrift {

namespace {

// The kernel marks a wireless device by entries in its sysfs folder; either of the two is enough.
bool isWireless(const QString &name) {
    const QString base = QStringLiteral("/sys/class/net/") + name;
    return QFileInfo::exists(base + QStringLiteral("/wireless")) ||
           QFileInfo::exists(base + QStringLiteral("/phy80211"));
}

QStringList ipv4Of(const QNetworkInterface &iface) {
    QStringList addresses;
    for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            addresses.append(entry.ip().toString());
    }
    return addresses;
}

} // namespace

std::optional<QString> SystemNetworkInfo::wifiIpv4() {
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (!iface.flags().testFlag(QNetworkInterface::IsUp) || !isWireless(iface.name()))
            continue;
        const QStringList addresses = ipv4Of(iface);
        // A wireless interface that is up but has no IPv4 address is passed over, so that a later
        // one can still answer.
        if (!addresses.isEmpty())
            return addresses.first();
    }
    return std::nullopt;
}

QList<InterfaceAddresses> SystemNetworkInfo::interfaces() {
    QList<InterfaceAddresses> result;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (!iface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        // An interface without IPv4 addresses is listed too, with an empty list.
        result.append({iface.name(), ipv4Of(iface)});
    }
    return result;
}

QList<InterfaceLink> SystemNetworkInfo::links() {
    QList<InterfaceLink> result;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp))
            continue;
        // A point-to-point link's "broadcast" is its other end.
        const bool broadcasts = flags.testFlag(QNetworkInterface::CanBroadcast) &&
                                !flags.testFlag(QNetworkInterface::IsPointToPoint);
        // One link per address: an interface with two IPv4 addresses gives two links with the same
        // name and index.
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            result.append({.name = iface.name(),
                           .index = iface.index(),
                           .ip = entry.ip().toString(),
                           .prefixLength = entry.prefixLength(),
                           .broadcast = broadcasts && !entry.broadcast().isNull()
                                            ? entry.broadcast().toString()
                                            : QString()});
        }
    }
    return result;
}

// /proc/net/route: a header line, then "Iface Destination Gateway Flags RefCnt Use Metric
// Mask ..." in hexadecimal; the default route has destination and mask 0. The lowest metric
// wins, as it does for the kernel.
std::optional<QString> SystemNetworkInfo::defaultRouteInterface() {
    QFile table(QStringLiteral("/proc/net/route"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QString> best;
    qint64 bestMetric = 0;
    table.readLine();
    while (!table.atEnd()) {
        const QStringList fields =
            QString::fromLatin1(table.readLine()).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (fields.size() < 8 || fields[1] != QStringLiteral("00000000") ||
            fields[7].trimmed() != QStringLiteral("00000000"))
            continue;
        // The metric is read as a decimal number. With rows of metric 600, 100 and 100, the first
        // is taken because there is no best yet, the second replaces it, and the third does not,
        // since a tie keeps the earlier row.
        const qint64 metric = fields[6].toLongLong();
        if (!best || metric < bestMetric) {
            best = fields[0];
            bestMetric = metric;
        }
    }
    return best;
}

} // namespace wendrift
