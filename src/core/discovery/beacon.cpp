#include "discovery/beacon.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace wendrift {

namespace {

const QByteArray beaconPrefix = QByteArrayLiteral("WENDRIFT:");

} // namespace

QByteArray beaconOf(const DeviceInfo &device) {
    return beaconPrefix + device.toBeacon();
}

std::optional<DeviceInfo> parseBeacon(const QByteArray &datagram) {
    // The prefix is ASCII, so it is tested on the bytes: a decoder would drop a leading
    // byte order mark and let it pass.
    if (!datagram.startsWith(beaconPrefix) || !datagram.isValidUtf8())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(datagram.mid(beaconPrefix.size()), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    try {
        return DeviceInfo::fromJson(json.object());
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

} // namespace wendrift
