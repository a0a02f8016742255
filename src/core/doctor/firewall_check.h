#pragma once

#include "doctor/check_line.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace wendrift {

struct CommandOutput {
    int exitCode = 0;
    QByteArray output; // standard output only
};

// How the firewall state is read: files and programs.
struct FirewallSources {
    // Nothing when the file is missing or unreadable.
    std::function<std::optional<QByteArray>(const QString &path)> readFile;
    // Nothing when the program is missing, crashed or did not finish in time.
    std::function<std::optional<CommandOutput>(const QString &program,
                                               const QStringList &arguments)>
        run;

    // The running machine: files as this user may read them, programs started directly
    // (never through a shell) with a few seconds to answer.
    static FirewallSources system();
};

// Whether the firewalls active here (ufw, firewalld, nftables rules) let other devices reach
// this one's discovery (UDP) and transfer (TCP) ports, one line per firewall and port; one
// fine line when no firewall is active. What cannot be read is told as unknown, never as open.
QList<CheckLine> checkFirewalls(const FirewallSources &sources, quint16 udpPort, quint16 tcpPort);

} // namespace wendrift
