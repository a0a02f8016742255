#include "platform/system_network_info.h"

#include <QFileInfo>
#include <QNetworkInterface>

namespace wendrift {

namespace {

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
        result.append({iface.name(), ipv4Of(iface)});
    }
    return result;
}

} // namespace wendrift
