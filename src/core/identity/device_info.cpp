/*
 * Converts a device description to and from its JSON beacon. Writing does no checks, while reading
 * throws std::invalid_argument at the first member that is missing or has the wrong type, so a
 * caller never gets a half-filled device.
 */
#include "identity/device_info.h"

#include <QJsonValue>

#include <cmath>

namespace wendrift {

namespace {

// Works on UTF-8 bytes: quotes, backslashes and control characters are escaped, and other text
// goes out as it is.
void appendJsonString(QByteArray &out, const QString &text) {
    out.append('"');
    for (const char ch : text.toUtf8()) {
        // Bytes of multi-byte characters are negative where char is signed and would then pass for
        // control characters below.
        const auto byte = static_cast<unsigned char>(ch);
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20)
                out.append(QByteArray("\\u00") +
                           QByteArray::number(byte, 16).rightJustified(2, '0'));
            else
                out.append(ch);
        }
    }
    out.append('"');
}

QString requiredString(const QJsonObject &json, const char *key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        throw std::invalid_argument(std::string("beacon member \"") + key + "\" must be a string");
    return value.toString();
}

int requiredPort(const QJsonObject &json) {
    const QJsonValue value = json.value(QLatin1String("port"));
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number)
        throw std::invalid_argument("beacon member \"port\" must be an integer");
    // A peer is reached on this port; nothing outside the TCP range can be connected to.
    if (number < 1 || number > 65535)
        throw std::invalid_argument("beacon member \"port\" must be between 1 and 65535");
    return static_cast<int>(number);
}

} // namespace

QJsonObject DeviceInfo::toJson() const {
    return QJsonObject{{"id", id},     {"name", name},        {"ip", ip},
                       {"port", port}, {"recv", isReceiving}, {"platform", platform}};
}

// Built by hand to keep the members in this order, since QJsonObject sorts its keys.
QByteArray DeviceInfo::toBeacon() const {
    QByteArray out;
    out.append("{\"id\":");
    appendJsonString(out, id);
    out.append(",\"name\":");
    appendJsonString(out, name);
    out.append(",\"ip\":");
    appendJsonString(out, ip);
    out.append(",\"port\":").append(QByteArray::number(port));
    out.append(",\"recv\":").append(isReceiving ? "true" : "false");
    out.append(",\"platform\":");
    appendJsonString(out, platform);
    out.append('}');
    return out;
}

DeviceInfo DeviceInfo::fromJson(const QJsonObject &json) {
    DeviceInfo device;
    device.id = requiredString(json, "id");
    device.name = requiredString(json, "name");
    device.ip = requiredString(json, "ip");
    device.port = requiredPort(json);

    const QJsonValue recv = json.value(QLatin1String("recv"));
    // A missing or null `recv` counts as false; another type is refused rather than converted.
    if (!recv.isBool() && !recv.isNull() && !recv.isUndefined())
        throw std::invalid_argument("beacon member \"recv\" must be a boolean");
    device.isReceiving = recv.toBool(false);

    const QJsonValue platform = json.value(QLatin1String("platform"));
    if (!platform.isString() && !platform.isNull() && !platform.isUndefined())
        throw std::invalid_argument("beacon member \"platform\" must be a string");
    device.platform = platform.toString();

    // Taken from the local clock, as the JSON carries no time.
    device.lastSeen = QDateTime::currentDateTime();
    return device;
}

// Members left unset in `changes` keep their value; id, port and platform always carry over.
DeviceInfo DeviceInfo::copyWith(const Changes &changes) const {
    DeviceInfo copy = *this;
    if (changes.ip)
        copy.ip = *changes.ip;
    if (changes.isReceiving)
        copy.isReceiving = *changes.isReceiving;
    if (changes.lastSeen)
        copy.lastSeen = *changes.lastSeen;
    if (changes.name)
        copy.name = *changes.name;
    return copy;
}

QString DeviceInfo::toString() const {
    // Passing all four to one arg call fills the places in a single pass, so a name containing
    // `%2` is not expanded again.
    return QStringLiteral("DeviceInfo(name=%1, ip=%2, platform=%3, receiving=%4)")
        .arg(name, ip, platform, isReceiving ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace wendrift
