// A peer's device record as a discovery beacon carries it: the JSON text after the prefix.
//
// Input: the JSON text. A record that is accepted must hold a port that can be connected to,
// and the beacon this program would send for it must read back as the same record.

#include "fuzz_check.h"

#include "identity/device_info.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <stdexcept>

using namespace wendrift;

namespace {

std::optional<DeviceInfo> readRecord(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    try {
        return DeviceInfo::fromJson(document.object());
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

bool sameRecord(const DeviceInfo &a, const DeviceInfo &b) {
    return a.id == b.id && a.name == b.name && a.ip == b.ip && a.port == b.port &&
           a.isReceiving == b.isReceiving && a.platform == b.platform;
}

// JSON escapes can spell a lone UTF-16 surrogate, which has no UTF-8 form; such text cannot
// come back unchanged from any UTF-8 beacon.
bool hasUtf8Form(const QString &text) {
    return QString::fromUtf8(text.toUtf8()) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::optional<DeviceInfo> device =
        readRecord(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!device)
        return 0;
    FUZZ_CHECK(device->port >= 1 && device->port <= 65535);
    if (!hasUtf8Form(device->id) || !hasUtf8Form(device->name) || !hasUtf8Form(device->ip) ||
        !hasUtf8Form(device->platform))
        return 0;

    const QByteArray beacon = device->toBeacon();
    FUZZ_CHECK(beacon.isValidUtf8());
    // The hand-written beacon and the JSON form describe the same object.
    FUZZ_CHECK(QJsonDocument::fromJson(beacon).object() == device->toJson());
    const std::optional<DeviceInfo> again = readRecord(beacon);
    FUZZ_CHECK(again && sameRecord(*again, *device));
    FUZZ_CHECK(again->toBeacon() == beacon);
    return 0;
}
