#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace wendrift {

// The word this build names its platform by in its beacons.
inline const QString platformWord = QStringLiteral("linux");

// One device, this one or a peer. Its JSON form is the body of a discovery beacon.
struct DeviceInfo {
    QString id;
    QString name;
    QString ip;
    int port = 0;
    QDateTime lastSeen;
    bool isReceiving = false;
    QString platform;

    QJsonObject toJson() const;
    // Compact JSON, keys in wire order, only the escapes JSON requires, UTF-8.
    QByteArray toBeacon() const;
    // Throws std::invalid_argument when a required member is missing or mistyped.
    static DeviceInfo fromJson(const QJsonObject &json);

    struct Changes {
        std::optional<QString> ip;
        std::optional<bool> isReceiving;
        std::optional<QDateTime> lastSeen;
        std::optional<QString> name;
    };
    DeviceInfo copyWith(const Changes &changes = {}) const;

    QString toString() const;

    // Records are the same device when their identifiers match.
    bool operator==(const DeviceInfo &other) const { return id == other.id; }
};

inline size_t qHash(const DeviceInfo &device, size_t seed = 0) {
    return qHash(device.id, seed);
}

} // namespace wendrift
