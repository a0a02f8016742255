#pragma once

#include <QString>

namespace wendrift {

// A port of this device, as traffic from another device on the network reaches it.
struct Port {
    enum class Protocol { udp, tcp };
    Protocol protocol = Protocol::udp;
    quint16 number = 0;

    // As nftables and ufw name it.
    QString protocolName() const { return protocol == Protocol::tcp ? "tcp" : "udp"; }
};

// What a firewall does with a new connection or datagram from another device to a port.
enum class PortVerdict { open, blocked, unknown };

// Whether a rule applies to that traffic: `maybe` when that depends on more than the port
// (the sender's address, the interface it comes in on, a match that cannot be read here).
enum class Match { no, yes, maybe };

inline Match both(Match a, Match b) {
    if (a == Match::no || b == Match::no)
        return Match::no;
    if (a == Match::maybe || b == Match::maybe)
        return Match::maybe;
    return Match::yes;
}

// What traffic meets at a rule that does `then` when it applies, where `otherwise` is what
// the rules after it do. A rule that may apply leaves it certain only when both ends agree.
inline PortVerdict ruleOutcome(Match applies, PortVerdict then, PortVerdict otherwise) {
    switch (applies) {
    case Match::no:
        return otherwise;
    case Match::yes:
        return then;
    case Match::maybe:
        break;
    }
    return then == otherwise ? then : PortVerdict::unknown;
}

} // namespace wendrift
