#pragma once

#include "identity/device_info.h"

#include <QByteArray>

#include <optional>

namespace wendrift {

// The datagram a device announces itself with: "WENDRIFT:" and the JSON object of its record.
QByteArray beaconOf(const DeviceInfo &device);

// The device a datagram announces; nothing when it is not a valid beacon.
std::optional<DeviceInfo> parseBeacon(const QByteArray &datagram);

} // namespace wendrift
