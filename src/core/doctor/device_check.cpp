/*
 * Gathers what can be learnt about this device's reachability and turns it into sentences.
 * checkDevice() first lets the event loop run for the listening time, then takes one snapshot of
 * the networks, the ports and what discovery heard. linesOf() words that snapshot without asking
 * the system anything further. The slower questions come after it: the firewall rules, read on a
 * thread of their own, and a trial connection to the address the user gave, if any. Discovery must
 * already be running, since nothing here starts it.
 */
#include "doctor/device_check.h"

#include "discovery/discovery_service.h"
#include "support/format.h"
#include "support/sockets.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace wendrift {

namespace {

using Kind = CheckLine::Kind;

// Used both as the time allowed for the trial connection and as the number in the sentence that
// reports its failure.
constexpr std::chrono::seconds answerLimit{2};

// /proc/net/tcp: "sl local_address rem_address st ...", addresses as HEXIP:HEXPORT, state 0A
// for a listening socket.
bool listensOnTcp(quint16 port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // The table writes ports as four upper-case hex digits, so 45678 is looked for as ":B26E" and
    // 80 as ":0050". The colon keeps the match to the whole port field.
    const QString wanted = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    // The first line holds the column titles.
    table.readLine();
    while (!table.atEnd()) {
        const QStringList fields =
            QString::fromLatin1(table.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // fields[1] is the local end. The state has to be tested too, because an established
        // connection accepted on this port shows the same local port. The size test guards the
        // indexes against a short line.
        if (fields.size() > 3 && fields[1].endsWith(wanted) && fields[3] == QStringLiteral("0A"))
            return true;
    }
    return false;
}

QString heardText(const HeardPeer &peer) {
    // The name was chosen by the other device, so control characters are replaced before it
    // reaches a terminal or a window. The arg() calls below fill all places in one pass, so a name
    // containing "%2" stays as it is.
    const QString name = replaceControlCharacters(peer.name);
    return peer.iface == QStringLiteral("unicast")
               ? QCoreApplication::translate("DeviceCheck", "%1 (%2) by unicast").arg(name, peer.ip)
               : QCoreApplication::translate("DeviceCheck", "%1 (%2) on %3")
                     .arg(name, peer.ip, peer.iface);
}

QList<CheckLine> networkLines(const LinkScan &links) {
    QList<CheckLine> lines;
    for (const NetworkLink &link : links.used)
        lines.append({Kind::fine, QCoreApplication::translate(
                                      "DeviceCheck", "Looks for devices on %1 as %2 (network %3).")
                                      .arg(link.iface, link.ip, link.network())});
    // A network left out is reported as fine, with its reason. It becomes a problem only through
    // the test below, when no network at all is left to use.
    for (const LeftOutLink &link : links.leftOut)
        lines.append(
            {Kind::fine, QCoreApplication::translate("DeviceCheck", "Leaves out %1 (%2): %3.")
                             .arg(link.iface, link.ip, link.reason)});
    if (links.used.isEmpty())
        lines.append({Kind::problem,
                      QCoreApplication::translate("DeviceCheck",
                                                  "No network to look for devices on: connect "
                                                  "this device to a Wi-Fi or wired network.")});
    return lines;
}

// Without a network discovery binds nothing, which the network's own line tells already.
QList<CheckLine> portLines(const DeviceFacts &facts) {
    const QString udp = QString::number(facts.udpPort);
    const QString tcp = QString::number(facts.tcpPort);
    QList<CheckLine> lines;
    if (facts.discoveryBound)
        lines.append({Kind::fine, QCoreApplication::translate(
                                      "DeviceCheck", "Listens for other devices on UDP port %1.")
                                      .arg(udp)});
    else if (!facts.links.used.isEmpty())
        lines.append({Kind::problem,
                      QCoreApplication::translate("DeviceCheck",
                                                  "UDP port %1 could not be opened, so no other "
                                                  "device can be heard.")
                          .arg(udp)});
    // A closed TCP port is unknown and not a problem, since it is the normal state while no
    // receiver runs; anyProblem() therefore does not count it.
    if (facts.transferListening)
        lines.append({Kind::fine, QCoreApplication::translate(
                                      "DeviceCheck", "TCP port %1 is open for incoming files.")
                                      .arg(tcp)});
    else
        lines.append({Kind::unknown,
                      QCoreApplication::translate("DeviceCheck",
                                                  "Nothing listens on TCP port %1: files arrive "
                                                  "only while Wendrift is open or wendrift-cli "
                                                  "receive runs.")
                          .arg(tcp)});
    return lines;
}

QList<CheckLine> hearingLines(const DeviceFacts &facts) {
    QList<CheckLine> lines;
    // Matches by interface name, one line for each network in use. A missing echo is a problem
    // even when peers were heard there, because it concerns this device's own broadcasts.
    for (const NetworkLink &link : facts.links.used) {
        if (facts.ownBeaconsHeardOn.contains(link.iface))
            lines.append({Kind::fine,
                          QCoreApplication::translate("DeviceCheck",
                                                      "This device's own beacon comes back on %1.")
                              .arg(link.iface)});
        else
            lines.append({Kind::problem, QCoreApplication::translate(
                                             "DeviceCheck", "This device's own beacon did not come "
                                                            "back on %1: something here drops "
                                                            "broadcast.")
                                             .arg(link.iface)});
    }
    for (const HeardPeer &peer : facts.peers)
        lines.append(
            {Kind::fine,
             QCoreApplication::translate("DeviceCheck", "Heard %1.").arg(heardText(peer))});
    // Rounds up, so listening for 2500 ms is told as 3 seconds and 400 ms as 1, not 0.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(facts.listened);
    // Silence proves nothing about this device, as there may be no other one around; hence
    // unknown.
    if (facts.peers.isEmpty())
        lines.append({Kind::unknown, QCoreApplication::translate(
                                         "DeviceCheck",
                                         "No other device was heard in %n second(s): is Wendrift "
                                         "open on the other device, on the same network?",
                                         nullptr, int(seconds.count()))});
    return lines;
}

// Reading the firewall may wait on its programs: off the event loop.
QCoro::Task<QList<CheckLine>> firewallLines(FirewallSources sources, quint16 udp, quint16 tcp) {
    // The lambda copies the pointer, so the thread fills the same list that the coroutine returns.
    // The list is read after the thread has finished, which is why it needs no lock. The sources
    // and ports are copied into the lambda as well.
    auto lines = std::make_shared<QList<CheckLine>>();
    std::unique_ptr<QThread> thread(
        QThread::create([=] { *lines = checkFirewalls(sources, udp, tcp); }));
    thread->start();
    co_await qCoro(thread.get(), &QThread::finished);
    co_return *lines;
}

// The arguments are taken by value because the coroutine suspends while connecting, and references
// to the caller's temporaries might not last that long.
QCoro::Task<AddressAnswer> askAddress(QString address, quint16 port, QList<HeardPeer> peers) {
    AddressAnswer answer{.address = address};
    for (const HeardPeer &peer : peers) {
        // The loop runs to the end, so of several peers with this address the last in the list is
        // kept. The peer is looked up whether or not the connection succeeds.
        if (peer.ip == address)
            answer.peer = peer;
    }
    QTcpSocket socket;
    answer.answers = co_await connectWithin(&socket, QHostAddress(address), port, answerLimit);
    // UnknownSocketError is what a socket reports before any error has occurred, so here it means
    // that the time ran out. A real failure, such as a refused connection, has its own text.
    if (!answer.answers)
        answer.error =
            socket.error() == QAbstractSocket::UnknownSocketError
                ? QCoreApplication::translate("DeviceCheck", "no answer within %n second(s)",
                                              nullptr, int(answerLimit.count()))
                : socket.errorString();
    // Being connected was the whole question; no data is sent, so there is nothing to flush before
    // closing.
    socket.abort();
    co_return answer;
}

} // namespace

QList<CheckLine> linesOf(const DeviceFacts &facts) {
    return networkLines(facts.links) + portLines(facts) + hearingLines(facts);
}

CheckLine lineOf(const AddressAnswer &answer, quint16 tcpPort) {
    const QString where = QCoreApplication::translate("DeviceCheck", "%1 on TCP port %2")
                              .arg(answer.address)
                              .arg(tcpPort);
    // A failed connection outweighs a beacon: a peer that was heard but does not answer on TCP is
    // still a problem, and answer.peer is not looked at.
    if (!answer.answers)
        return {Kind::problem,
                QCoreApplication::translate("DeviceCheck", "Nothing answers at %1 (%2).")
                    .arg(where, answer.error)};
    if (answer.peer)
        return {Kind::fine,
                QCoreApplication::translate("DeviceCheck", "Wendrift answers at %1: heard %2.")
                    .arg(where, heardText(*answer.peer))};
    return {Kind::fine,
            QCoreApplication::translate("DeviceCheck",
                                        "A program answers at %1, but no Wendrift beacon came from "
                                        "there.")
                .arg(where)};
}

QCoro::Task<QList<CheckLine>> checkDevice(DiscoveryService &discovery, NetworkInfo &network,
                                          Config config, DeviceCheckOptions options) {
    // The service could be destroyed while the timer runs. The pointer then turns null and the
    // check ends with an empty list instead of touching it.
    const QPointer<DiscoveryService> alive(&discovery);
    QTimer listening;
    listening.setSingleShot(true);
    listening.start(options.listen);
    co_await qCoro(&listening, &QTimer::timeout);
    if (!alive)
        co_return QList<CheckLine>{};

    // Taken after the wait, so that the beacons received meanwhile are included.
    DeviceFacts facts{
        .links = scanLinks(network),
        .udpPort = config.ports.discovery,
        .tcpPort = config.ports.transfer,
        .discoveryBound = discovery.hasSocket(),
        .transferListening = listensOnTcp(config.ports.transfer),
        .ownBeaconsHeardOn = discovery.ownBeaconsHeardOn(),
        .listened = options.listen,
    };
    // Everything needed from discovery is copied before the next co_await. The steps after it use
    // the facts alone, so the pointer need not be tested again; a later use of discovery would
    // need that.
    for (const DeviceInfo &peer : discovery.peers())
        facts.peers.append({peer.name, peer.ip, discovery.heardOn(peer.id)});

    QList<CheckLine> lines = linesOf(facts);
    lines += co_await firewallLines(options.firewall, facts.udpPort, facts.tcpPort);
    if (options.address)
        lines.append(lineOf(co_await askAddress(*options.address, facts.tcpPort, facts.peers),
                            facts.tcpPort));
    co_return lines;
}

} // namespace wendrift
