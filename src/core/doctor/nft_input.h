#pragma once

#include "doctor/port_verdict.h"

#include <QJsonDocument>

#include <optional>

namespace wendrift {

// Tables that belong to a firewall judged by its own tool, left out of the walk.
struct NftManagedTables {
    bool ufw = false;       // iptables' tables holding ufw's chains
    bool firewalld = false; // the tables named "firewalld"
};

// What the input hook of a ruleset, as `nft -j list ruleset` prints it, does with new IPv4
// traffic from another device to `port`. Every ip and inet base chain on that hook must let it
// through; nothing when there is no such chain. Rules are walked in order and jumps followed;
// a rule that may apply (an address, an interface, an expression this cannot read) leaves the
// verdict unknown unless the rules end alike either way.
std::optional<PortVerdict> nftInputVerdict(const QJsonDocument &ruleset, Port port,
                                           NftManagedTables managed = {});

} // namespace wendrift
