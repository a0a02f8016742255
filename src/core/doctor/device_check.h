#pragma once

#include "config/config.h"
#include "doctor/check_line.h"
#include "doctor/firewall_check.h"
#include "network/network_links.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace wendrift {

class DiscoveryService;
class NetworkInfo;

struct HeardPeer {
    QString name;
    QString ip;
    QString iface; // "unicast" when heard outside every local network
};

// What a check found out, before it is put into words.
struct DeviceFacts {
    LinkScan links;
    quint16 udpPort = 0;
    quint16 tcpPort = 0;
    bool discoveryBound = false;
    bool transferListening = false; // something here listens on the TCP port
    QStringList ownBeaconsHeardOn;
    QList<HeardPeer> peers;
    std::chrono::milliseconds listened{0};
};

// Whether a Wendrift answers at an address the user gave.
struct AddressAnswer {
    QString address;
    bool answers = false;
    QString error;                 // why not, when it does not
    std::optional<HeardPeer> peer; // the device heard from there, if any
};

// The findings as plain sentences, one per line: the networks used and left out, the two
// ports, this device's own beacon on each network, the peers heard and where.
QList<CheckLine> linesOf(const DeviceFacts &facts);
CheckLine lineOf(const AddressAnswer &answer, quint16 tcpPort);

struct DeviceCheckOptions {
    std::chrono::milliseconds listen{std::chrono::seconds(3)};
    std::optional<QString> address; // a dotted IPv4 address to ask as well
    FirewallSources firewall = FirewallSources::system();
};

// Checks this device with discovery running: listens for the given time, then tells every
// finding, the firewall's included. Discovery must outlive the check.
QCoro::Task<QList<CheckLine>> checkDevice(DiscoveryService &discovery, NetworkInfo &network,
                                          Config config, DeviceCheckOptions options);

} // namespace wendrift
