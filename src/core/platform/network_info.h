#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wendrift {

struct InterfaceAddresses {
    QString name;
    QStringList ipv4; // dotted texts, in the order the system lists them
};

// What the system tells about its network. Both queries may throw std::runtime_error.
class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;

    virtual std::optional<QString> wifiIpv4() = 0;
    virtual QList<InterfaceAddresses> interfaces() = 0;
};

} // namespace wendrift
