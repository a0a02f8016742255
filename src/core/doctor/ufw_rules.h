#pragma once

#include "doctor/port_verdict.h"

#include <QByteArray>
#include <QString>

namespace wendrift {

// What ufw's own rules do with new IPv4 traffic from another device to `port`, read from the
// `### tuple ###` lines ufw writes into user.rules: the first rule that applies decides, else
// `policy`, the default for incoming traffic.
PortVerdict ufwVerdict(const QByteArray &userRules, Port port, PortVerdict policy);

// A setting of a shell-style file such as ufw.conf (`KEY=value`, maybe quoted), unquoted;
// empty when absent.
QString shellSetting(const QByteArray &file, const QString &key);

} // namespace wendrift
