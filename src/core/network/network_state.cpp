/*
 * Compares network snapshots, ignoring the order of subnets and interfaces but not that of links,
 * and renders them as text.
 */
#include "network/network_state.h"

#include <QSet>

namespace wendrift {

namespace {

bool sameSet(const QStringList &a, const QStringList &b) {
    // Order and repeats do not count: [a, b, b] equals [b, a].
    return QSet<QString>(a.begin(), a.end()) == QSet<QString>(b.begin(), b.end());
}

QString listText(const QStringList &list) {
    return QLatin1Char('[') + list.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

bool NetworkState::operator==(const NetworkState &other) const {
    return usable == other.usable && ip == other.ip && sameSet(subnets, other.subnets) &&
           sameSet(ifaces, other.ifaces) && links == other.links;
}

QString NetworkState::toString() const {
    // The links are left out of the text, so two states that differ may print alike.
    return QStringLiteral("NetworkState(ip: %1, usable: %2, ifaces: %3, subnets: %4)")
        .arg(ip, usable ? QStringLiteral("true") : QStringLiteral("false"), listText(ifaces),
             listText(subnets));
}

} // namespace wendrift
