#pragma once

#include "identity/device_info.h"

#include <QList>
#include <QString>

namespace wendrift::cli {

// The device a send goes to, as the user named it.
struct Target {
    enum class Kind { name, code, address };

    Kind kind = Kind::name;
    QString text;     // the name, the code ("#472") or the dotted address
    quint16 port = 0; // addresses only: the given port, else the standard transfer port

    bool operator==(const Target &) const = default;
};

// Whether the text is a device code: "#" and three digits, #100 to #999.
bool isDeviceCode(const QString &text);

// A name, a device code such as "#472", or an IPv4 address with an optional ":PORT".
// Throws UsageError for a code or an address that cannot be one.
Target parseTarget(const QString &text);

// The peers the target names, by name (case-insensitive) or by the code of their address,
// one per address and port: a device that restarted is heard under a new identifier while
// its old record lingers, so the most recently heard record of an endpoint stands for it.
QList<DeviceInfo> matchingPeers(const Target &target, const QList<DeviceInfo> &peers);

// The record an address target is sent to; no discovery is involved.
DeviceInfo deviceAtAddress(const Target &target);

} // namespace wendrift::cli
