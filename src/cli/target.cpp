/*
 * Turns the text given to --to into a Target and finds the discovered peers it stands for.
 * parseTarget() tries the forms in order: a leading "#" must be a code, a dotted quad must be an
 * address, and whatever remains is a name. A name or code is then looked up with matchingPeers(),
 * while deviceAtAddress() builds a record straight from an address target.
 */
#include "target.h"

#include "arguments.h"
#include "config/config.h"
#include "identity/identity.h"
#include "text.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace wendrift::cli {

bool isDeviceCode(const QString &text) {
    static const QRegularExpression code(QStringLiteral("^#[1-9][0-9]{2}$"));
    return code.match(text).hasMatch();
}

Target parseTarget(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw UsageError(Cli::tr("--to needs a device name, a code such as #472 or an address"),
                         QStringLiteral("send"));

    if (trimmed.startsWith(QLatin1Char('#'))) {
        if (!isDeviceCode(trimmed))
            throw UsageError(Cli::tr("'%1' is not a device code: codes are # and three digits, "
                                     "#100 to #999")
                                 .arg(trimmed),
                             QStringLiteral("send"));
        return {Target::Kind::code, trimmed, 0};
    }

    static const QRegularExpression address(
        QStringLiteral("^([0-9]{1,3}(?:\\.[0-9]{1,3}){3})(?::(.*))?$"));
    const QRegularExpressionMatch match = address.match(trimmed);
    if (!match.hasMatch())
        return {Target::Kind::name, trimmed, 0};

    const QString ip = match.captured(1);
    const QHostAddress parsed(ip);
    if (parsed.isNull() || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        throw UsageError(Cli::tr("'%1' is not an IPv4 address").arg(ip), QStringLiteral("send"));
    quint16 port = Config{}.ports.transfer;
    if (match.hasCaptured(2)) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const QString portText = match.captured(2);
        const int given = digits.match(portText).hasMatch() ? portText.toInt() : 0;
        if (given < 1 || given > 65535)
            throw UsageError(Cli::tr("'%1' is not a port: use 1 to 65535").arg(portText),
                             QStringLiteral("send"));
        port = quint16(given);
    }
    return {Target::Kind::address, parsed.toString(), port};
}

QList<DeviceInfo> matchingPeers(const Target &target, const QList<DeviceInfo> &peers) {
    const auto names = [&](const DeviceInfo &peer) {
        switch (target.kind) {
        case Target::Kind::name:
            return peer.name.compare(target.text, Qt::CaseInsensitive) == 0;
        case Target::Kind::code:
            return deviceCode(peer.ip) == target.text;
        case Target::Kind::address:
            return peer.ip == target.text && peer.port == target.port;
        }
        return false;
    };

    QList<DeviceInfo> matches;
    for (const DeviceInfo &peer : peers) {
        if (!names(peer))
            continue;
        // The list is searched for the endpoint, not the identifier, because a restarted device
        // has a new one.
        const auto sameEndpoint =
            std::find_if(matches.begin(), matches.end(), [&](const DeviceInfo &known) {
                return known.ip == peer.ip && known.port == peer.port;
            });
        // A newer record replaces the older in place, so the order of first appearance stays; on
        // equal times the first is kept.
        if (sameEndpoint == matches.end())
            matches.append(peer);
        else if (peer.lastSeen > sameEndpoint->lastSeen)
            *sameEndpoint = peer;
    }
    return matches;
}

DeviceInfo deviceAtAddress(const Target &target) {
    DeviceInfo device;
    device.name = target.text;
    // No identifier is set, and the address doubles as the name.
    device.ip = target.text;
    device.port = target.port;
    device.isReceiving = true;
    return device;
}

} // namespace wendrift::cli
