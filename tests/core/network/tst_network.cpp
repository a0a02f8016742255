/*
 * Checks how the device's own address, its broadcast addresses and its usable interfaces are
 * worked out from what the platform reports. Two fakes stand in for the platform: one offers plain
 * interface addresses and a Wi-Fi answer, the other full links with prefix lengths, broadcasts and
 * a default route. Tables feed them to resolveCurrentNetworkState() and scanLinks(), while one
 * test runs against the real system and checks relations instead of fixed values. The remaining
 * tests cover the address and interface-name filters and the comparison and text of NetworkState.
 */
#include "network/network_links.h"
#include "network/network_state.h"
#include "network/network_utils.h"
#include "platform/network_info.h"
#include "platform/system_network_info.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using namespace wendrift;

namespace {

// What the platform would answer. The machine has no Wi-Fi and one fixed set of
// interfaces, so the answers are made up here.
struct FakeNetwork {
    // The rows fill this struct by position, so the order of the members matters. No value means
    // that there is no Wi-Fi address, which is distinct from an empty answer.
    std::optional<QString> wifi;
    bool wifiFails = false;
    QList<InterfaceAddresses> interfaces;
    // Comes last so that rows with a working scan can leave it out.
    bool scanFails = false;
};

// Overrides only the Wi-Fi and interface queries; links() and defaultRouteInterface() are
// inherited from NetworkInfo. The rows of resolve() therefore go through the base class's versions
// of those two.
class FakeNetworkInfo : public NetworkInfo {
public:
    explicit FakeNetworkInfo(FakeNetwork network) : m_network(std::move(network)) {}

    std::optional<QString> wifiIpv4() override {
        // The failure comes before the stored answer, so a row can set both and show that the
        // address is not used.
        if (m_network.wifiFails)
            throw std::runtime_error("no Wi-Fi service");
        return m_network.wifi;
    }
    QList<InterfaceAddresses> interfaces() override {
        // The text is part of the warning that resolve() expects word for word.
        if (m_network.scanFails)
            throw std::runtime_error("netlink socket closed");
        return m_network.interfaces;
    }

private:
    FakeNetwork m_network;
};

// Interfaces as the system tells them with their networks, and a default route.
class FakeLinkInfo : public NetworkInfo {
public:
    FakeLinkInfo(QList<InterfaceLink> links, std::optional<QString> route)
        : m_links(std::move(links)), m_route(std::move(route)) {}

    std::optional<QString> wifiIpv4() override { return std::nullopt; }
    // Derived from the same links, so both views of the fake agree. An interface with two
    // addresses appears as two entries of the same name.
    QList<InterfaceAddresses> interfaces() override {
        QList<InterfaceAddresses> result;
        // as_const keeps the loop from detaching the shared list, which a range-for over a
        // non-const QList may do.
        for (const InterfaceLink &link : std::as_const(m_links))
            result.append({link.name, {link.ip}});
        return result;
    }
    QList<InterfaceLink> links() override { return m_links; }
    std::optional<QString> defaultRouteInterface() override { return m_route; }

private:
    QList<InterfaceLink> m_links;
    std::optional<QString> m_route;
};

InterfaceLink linkOn(const QString &name, const QString &ip, int prefixLength = 24,
                     const QString &broadcast = {}) {
    QString reached = broadcast;
    // Tests for null, not for empty. The default argument is null and gets filled in, while a
    // caller passing "" keeps an empty broadcast, as the point-to-point row does.
    if (reached.isNull())
        reached = ip.section(QLatin1Char('.'), 0, 2) + QStringLiteral(".255");
    return {.name = name, .index = 0, .ip = ip, .prefixLength = prefixLength, .broadcast = reached};
}

NetworkState state(const QString &ip, const QStringList &subnets, const QStringList &ifaces,
                   bool usable) {
    NetworkState result;
    result.ip = ip;
    result.subnets = subnets;
    result.ifaces = ifaces;
    result.usable = usable;
    return result;
}

} // namespace

// Lets these types travel through the QVariant-based test tables. The macro specializes a template
// of Qt's and so has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(FakeNetwork)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(wendrift::NetworkState)

class TestNetwork : public QObject {
    Q_OBJECT

private slots:
    void init();

    void resolve_data();
    void resolve();
    void resolveOnThisMachine();

    void isPrivateLan_data();
    void scanLinks_data();
    void scanLinks();
    void isPrivateLan();
    void isVirtualInterface_data();
    void isVirtualInterface();

    void equality_data();
    void equality();
    void emptyState();
    void diagnosticText();
};

// Qt Test calls init() before each test function and again before each data row, so the rule below
// holds for all of them.
void TestNetwork::init() {
    // Resolution logs only a failed interface scan; any other warning is a fault.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestNetwork::resolve_data() {
    QTest::addColumn<FakeNetwork>("network");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QStringList>("subnets");
    QTest::addColumn<QStringList>("ifaces");
    QTest::addColumn<bool>("usable");

    // The address reported when neither Wi-Fi nor an interface yields one.
    const QString loopback = QStringLiteral("127.0.0.1");

    QTest::addRow("nothing at all")
        << FakeNetwork{} << loopback << QStringList{} << QStringList{} << false;
    // Both addresses share one /24, so the broadcast is listed once while both interfaces are
    // named.
    QTest::addRow("two interfaces on one /24")
        << FakeNetwork{std::nullopt, false, {{"en0", {"192.168.1.20"}}, {"en1", {"192.168.1.33"}}}}
        << "192.168.1.20" << QStringList{"192.168.1.255"} << QStringList{"en0", "en1"} << true;
    // The choice of address does not reorder the subnets: the public one was found first and stays
    // first, though the device is known by 10.0.0.5.
    QTest::addRow("private address wins over an earlier public one")
        << FakeNetwork{std::nullopt, false, {{"en0", {"203.0.113.7"}}, {"en1", {"10.0.0.5"}}}}
        << "10.0.0.5" << QStringList{"203.0.113.255", "10.0.0.255"} << QStringList{"en0", "en1"}
        << true;
    QTest::addRow("first private address of several")
        << FakeNetwork{std::nullopt,
                       false,
                       {{"eth0", {"203.0.113.7", "172.20.1.2"}}, {"eth1", {"10.1.2.3"}}}}
        << "172.20.1.2" << QStringList{"203.0.113.255", "172.20.1.255", "10.1.2.255"}
        << QStringList{"eth0", "eth1"} << true;
    QTest::addRow("public address only")
        << FakeNetwork{std::nullopt, false, {{"eth0", {"203.0.113.7"}}}} << "203.0.113.7"
        << QStringList{"203.0.113.255"} << QStringList{"eth0"} << true;
    QTest::addRow("interface with only a link-local address")
        << FakeNetwork{std::nullopt, false, {{"en0", {"169.254.3.4"}}}} << loopback << QStringList{}
        << QStringList{} << false;
    // An interface is named only if one of its addresses remains. en5 loses its sole address and
    // disappears, while en0 stays because of 192.168.0.4.
    QTest::addRow("link-local beside a real address")
        << FakeNetwork{std::nullopt,
                       false,
                       {{"en5", {"169.254.3.4"}}, {"en0", {"169.254.9.9", "192.168.0.4"}}}}
        << "192.168.0.4" << QStringList{"192.168.0.255"} << QStringList{"en0"} << true;
    QTest::addRow("loopback addresses are skipped")
        << FakeNetwork{std::nullopt,
                       false,
                       {{"lo", {"127.0.0.1", "127.5.5.5"}}, {"eth0", {"192.168.0.2"}}}}
        << "192.168.0.2" << QStringList{"192.168.0.255"} << QStringList{"eth0"} << true;
    // The three skipped interfaces carry private addresses, which would beat the public one on
    // eth0 if the interfaces were not dropped first.
    QTest::addRow("virtual interfaces are skipped whole")
        << FakeNetwork{std::nullopt,
                       false,
                       {{"docker0", {"172.17.0.1"}},
                        {"br-1a2b3c", {"172.18.0.1"}},
                        {"tun0", {"10.8.0.2"}},
                        {"eth0", {"203.0.113.7"}}}}
        << "203.0.113.7" << QStringList{"203.0.113.255"} << QStringList{"eth0"} << true;
    QTest::addRow("several subnets on one interface")
        << FakeNetwork{std::nullopt, false, {{"eth0", {"10.0.0.5", "10.0.1.5", "10.0.0.6"}}}}
        << "10.0.0.5" << QStringList{"10.0.0.255", "10.0.1.255"} << QStringList{"eth0"} << true;
    QTest::addRow("an interface listed twice is named once")
        << FakeNetwork{std::nullopt, false, {{"eth0", {"10.0.0.5"}}, {"eth0", {"10.0.2.6"}}}}
        << "10.0.0.5" << QStringList{"10.0.0.255", "10.0.2.255"} << QStringList{"eth0"} << true;

    QTest::addRow("Wi-Fi address wins over the first private one")
        << FakeNetwork{"192.168.1.50", false, {{"en0", {"192.168.1.20"}}}} << "192.168.1.50"
        << QStringList{"192.168.1.255"} << QStringList{"en0"} << true;
    // The Wi-Fi answer decides only the address. Subnets come from the interfaces, so the
    // resulting ip need not lie in any listed subnet.
    QTest::addRow("Wi-Fi on another subnet adds no subnet")
        << FakeNetwork{"10.9.9.9", false, {{"en0", {"192.168.1.20"}}}} << "10.9.9.9"
        << QStringList{"192.168.1.255"} << QStringList{"en0"} << true;
    // An unsuitable Wi-Fi answer falls back to the usual order, in which the private address on
    // en1 beats the public one on en0.
    QTest::addRow("link-local Wi-Fi is ignored")
        << FakeNetwork{"169.254.1.1", false, {{"en0", {"203.0.113.7"}}, {"en1", {"192.168.1.20"}}}}
        << "192.168.1.20" << QStringList{"203.0.113.255", "192.168.1.255"}
        << QStringList{"en0", "en1"} << true;
    QTest::addRow("loopback Wi-Fi is ignored")
        << FakeNetwork{"127.0.0.1", false, {{"en0", {"192.168.1.20"}}}} << "192.168.1.20"
        << QStringList{"192.168.1.255"} << QStringList{"en0"} << true;
    QTest::addRow("empty Wi-Fi answer is ignored")
        << FakeNetwork{"", false, {{"en0", {"192.168.1.20"}}}} << "192.168.1.20"
        << QStringList{"192.168.1.255"} << QStringList{"en0"} << true;
    QTest::addRow("failing Wi-Fi query counts as none")
        << FakeNetwork{"192.168.1.50", true, {{"en0", {"192.168.1.20"}}}} << "192.168.1.20"
        << QStringList{"192.168.1.255"} << QStringList{"en0"} << true;
    // A real address alone does not make the state usable; with no subnet left there is nowhere to
    // broadcast to.
    QTest::addRow("Wi-Fi address with every interface filtered out")
        << FakeNetwork{"192.168.1.50", false, {{"utun3", {"10.8.0.2"}}, {"lo", {"127.0.0.1"}}}}
        << "192.168.1.50" << QStringList{} << QStringList{} << false;
    // The interface in this row is never reported, because the scan throws first. The Wi-Fi
    // address is still kept.
    QTest::addRow("failing scan keeps the Wi-Fi address")
        << FakeNetwork{"192.168.1.50", false, {{"en0", {"192.168.1.20"}}}, true} << "192.168.1.50"
        << QStringList{} << QStringList{} << false;
    QTest::addRow("failing scan and no Wi-Fi")
        << FakeNetwork{std::nullopt, false, {}, true} << loopback << QStringList{} << QStringList{}
        << false;
}

void TestNetwork::resolve() {
    QFETCH(FakeNetwork, network);
    QFETCH(QString, ip);
    QFETCH(QStringList, subnets);
    QFETCH(QStringList, ifaces);
    QFETCH(bool, usable);

    // Must be registered before resolving. An expected message takes precedence over the
    // fail-on-warning rule from init(), and the test also fails if the message does not arrive.
    if (network.scanFails)
        QTest::ignoreMessage(
            QtWarningMsg,
            "[NetworkUtils] Error enumerating network interfaces: netlink socket closed");
    FakeNetworkInfo info(network);
    const NetworkState resolved = resolveCurrentNetworkState(info);
    QCOMPARE(resolved.ip, ip);
    QCOMPARE(resolved.subnets, subnets); // in the order found
    QCOMPARE(resolved.ifaces, ifaces);
    QCOMPARE(resolved.usable, usable);
}

// The addresses of the machine are not known beforehand, so this compares parts of the result with
// each other and with the raw interface list. It needs a running loopback interface that holds
// 127.0.0.1.
void TestNetwork::resolveOnThisMachine() {
    SystemNetworkInfo system;
    const QList<InterfaceAddresses> interfaces = system.interfaces();
    const auto loopbackInterface =
        std::find_if(interfaces.begin(), interfaces.end(), [](const InterfaceAddresses &iface) {
            return iface.ipv4.contains(QStringLiteral("127.0.0.1"));
        });
    // Returns from the test on failure, so the iterator is valid where it is dereferenced below.
    QVERIFY2(loopbackInterface != interfaces.end(), "the loopback interface is up");

    const NetworkState resolved = resolveCurrentNetworkState(system);
    QVERIFY(!resolved.ifaces.contains(loopbackInterface->name));
    QVERIFY(!resolved.subnets.contains(QStringLiteral("127.0.0.255")));
    // Usable means both at once: an address other than the loopback fallback and at least one
    // subnet to broadcast to.
    QCOMPARE(resolved.usable,
             resolved.ip != QStringLiteral("127.0.0.1") && !resolved.subnets.isEmpty());
    for (const QString &subnet : resolved.subnets)
        QVERIFY2(subnet.endsWith(QStringLiteral(".255")), qPrintable(subnet));
    // The kernel's default route, where there is one, gives the address the device is known by.
    const std::optional<QString> route = system.defaultRouteInterface();
    // The order of the conditions guards the dereference and the call to first(). When a tunnel
    // holds the default route, the first link can belong to another interface, and the comparison
    // is then skipped.
    if (route && !resolved.links.isEmpty() && resolved.links.first().iface == *route)
        QCOMPARE(resolved.ip, resolved.links.first().ip);
}

void TestNetwork::scanLinks_data() {
    QTest::addColumn<QList<InterfaceLink>>("links");
    QTest::addColumn<std::optional<QString>>("route");
    QTest::addColumn<QStringList>("used"); // "iface ip broadcast"
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QString>("ip"); // what the device is known by

    const InterfaceLink lan = linkOn("enp3s0", "192.168.77.10");
    const InterfaceLink lab = linkOn("enp4s0", "10.50.0.1");
    // Both networks are private and the lab's link is listed first, so only the default route can
    // bring enp3s0 to the front and make its address the device's own.
    QTest::addRow("two networks, the default route's first")
        << QList{lab, lan} << std::optional<QString>("enp3s0")
        << QStringList{"enp3s0 192.168.77.10 192.168.77.255", "enp4s0 10.50.0.1 10.50.0.255"}
        << QStringList{} << "192.168.77.10";
    // The interfaces left out are not in input order: tun0 is listed fourth but comes first. wg0
    // is left out as well, although isVirtualInterface() answers false for that name.
    QTest::addRow("bridges and tunnels made first change nothing")
        << QList{linkOn("virbr0", "192.168.122.1"), linkOn("veth12ab", "172.18.0.1", 16),
                 linkOn("wg0", "10.9.0.2"), linkOn("tun0", "10.8.0.2"), lan}
        << std::optional<QString>("enp3s0") << QStringList{"enp3s0 192.168.77.10 192.168.77.255"}
        << QStringList{"tun0", "virbr0", "veth12ab", "wg0"} << "192.168.77.10";
    // The same bridge was left out in the row above, where a LAN link was present. With nothing
    // else to use, it is taken.
    QTest::addRow("a bridge alone is used")
        << QList{linkOn("virbr0", "192.168.122.1")} << std::optional<QString>()
        << QStringList{"virbr0 192.168.122.1 192.168.122.255"} << QStringList{} << "192.168.122.1";
    QTest::addRow("a real netmask gives the real broadcast")
        << QList{linkOn("eth0", "10.1.2.3", 16, "10.1.255.255")} << std::optional<QString>("eth0")
        << QStringList{"eth0 10.1.2.3 10.1.255.255"} << QStringList{} << "10.1.2.3";
    // The same interface may be in both lists: enp3s0 is used with its first address and left out
    // for its second, 192.168.77.11. Loopback is dropped without being reported, so lo appears in
    // neither list.
    QTest::addRow("point-to-point, link-local, loopback and a second address left out")
        << QList{linkOn("ppp0", "100.64.0.7", 32, ""), linkOn("eth0", "169.254.3.4", 16),
                 linkOn("lo", "127.0.0.1", 8), lan, linkOn("enp3s0", "192.168.77.11")}
        << std::optional<QString>() << QStringList{"enp3s0 192.168.77.10 192.168.77.255"}
        << QStringList{"ppp0", "eth0", "enp3s0"} << "192.168.77.10";
    // Holding the default route does not make a tunnel usable. wg0 is left out even so, and the
    // address stays that of the LAN.
    QTest::addRow("a VPN's default route keeps the LAN address")
        << QList{lan, linkOn("wg0", "10.9.0.2")} << std::optional<QString>("wg0")
        << QStringList{"enp3s0 192.168.77.10 192.168.77.255"} << QStringList{"wg0"}
        << "192.168.77.10";
}

void TestNetwork::scanLinks() {
    QFETCH(QList<InterfaceLink>, links);
    QFETCH(std::optional<QString>, route);
    QFETCH(QStringList, used);
    QFETCH(QStringList, leftOut);
    QFETCH(QString, ip);

    FakeLinkInfo info(links, route);
    const LinkScan scan = wendrift::scanLinks(info);
    QStringList gotUsed;
    // Each link is flattened to one string, so that a mismatch in any part, or in the order, is
    // readable in the failure output.
    for (const NetworkLink &link : scan.used)
        gotUsed.append(link.iface + ' ' + link.ip + ' ' + link.broadcast);
    QStringList gotLeftOut;
    for (const LeftOutLink &link : scan.leftOut) {
        // The wording of a reason is left open, but there must be one.
        QVERIFY2(!link.reason.isEmpty(), qPrintable(link.iface));
        gotLeftOut.append(link.iface);
    }
    QCOMPARE(gotUsed, used);
    QCOMPARE(gotLeftOut, leftOut);
    // Resolves from the same fake again, to check that the address chosen agrees with the scan.
    QCOMPARE(resolveCurrentNetworkState(info).ip, ip);
}

void TestNetwork::isPrivateLan_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("isPrivate");

    QTest::addRow("10/8 low") << "10.0.0.1" << true;
    QTest::addRow("10/8 high") << "10.255.255.255" << true;
    QTest::addRow("11.0.0.1") << "11.0.0.1" << false;
    // The private 172 block runs from 172.16 to 172.31, so the rows test both edges and the
    // neighbours just outside them.
    QTest::addRow("172.15.0.1") << "172.15.0.1" << false;
    QTest::addRow("172.16.0.1") << "172.16.0.1" << true;
    QTest::addRow("172.31.255.1") << "172.31.255.1" << true;
    QTest::addRow("172.32.0.1") << "172.32.0.1" << false;
    QTest::addRow("192.168.0.1") << "192.168.0.1" << true;
    QTest::addRow("192.169.0.1") << "192.169.0.1" << false;
    QTest::addRow("192.167.1.1") << "192.167.1.1" << false;
    QTest::addRow("public") << "203.0.113.7" << false;
    // Parts are read as decimal: 010 is 10 and so private, whereas an octal reading would give 8.
    QTest::addRow("leading zero") << "010.1.2.3" << true;
    // Exactly four parts are required, even when the beginning looks private.
    QTest::addRow("three parts") << "10.0.0" << false;
    QTest::addRow("five parts") << "10.0.0.1.5" << false;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("words") << "ten.zero.zero.one" << false;
    QTest::addRow("second part not a number") << "172.x.0.1" << false;
}

void TestNetwork::isPrivateLan() {
    QFETCH(QString, address);
    QFETCH(bool, isPrivate);
    QCOMPARE(wendrift::isPrivateLan(address), isPrivate);
}

void TestNetwork::isVirtualInterface_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isVirtual");

    QTest::addRow("Wi-Fi Direct") << "Wi-Fi Direct Virtual Adapter" << false;
    QTest::addRow("WiFi Direct") << "Microsoft WiFi Direct Virtual Adapter #2" << false;
    // The Wi-Fi Direct exception is stronger than the markers: this name contains VPN, which makes
    // myvpn0 virtual further down.
    QTest::addRow("Wi-Fi Direct beats a marker") << "Wi-Fi Direct VPN" << false;
    QTest::addRow("vEthernet (WSL)") << "vEthernet (WSL)" << true;
    QTest::addRow("Hyper-V") << "Hyper-V Virtual Ethernet Adapter" << true;
    QTest::addRow("hyperv") << "hyperv0" << true;
    QTest::addRow("utun3") << "utun3" << true;
    QTest::addRow("tun0") << "tun0" << true;
    // The letters "tun" count anywhere in a name, here in the middle of gif0tunnel.
    QTest::addRow("tun anywhere") << "gif0tunnel" << true;
    QTest::addRow("tap") << "TAP-Windows Adapter V9" << true;
    QTest::addRow("docker") << "docker0" << true;
    QTest::addRow("bridge") << "br-1a2b3c4d" << true;
    QTest::addRow("WireGuard") << "WireGuard Tunnel" << true;
    QTest::addRow("VPN") << "myvpn0" << true;
    QTest::addRow("VirtualBox") << "VirtualBox Host-Only Ethernet Adapter" << true;
    QTest::addRow("VMware") << "VMware Network Adapter VMnet8" << true;
    QTest::addRow("Loopback") << "Loopback Pseudo-Interface 1" << true;
    QTest::addRow("isatap") << "isatap.{1234}" << true;
    QTest::addRow("Teredo") << "Teredo Tunneling Pseudo-Interface" << true;
    // Some markers count only at the start. This name contains both "isatap" and "tap", yet
    // neither may match inside it.
    QTest::addRow("isatap not at the start") << "xisatap" << false;
    QTest::addRow("teredo not at the start") << "my teredo" << false;
    QTest::addRow("eth0") << "eth0" << false;
    QTest::addRow("en0") << "en0" << false;
    QTest::addRow("wlan0") << "wlan0" << false;
    QTest::addRow("wlp2s0") << "wlp2s0" << false;
    // The name test lets lo pass. Loopback is kept out by its 127.x addresses instead, as the
    // loopback row of resolve() shows.
    QTest::addRow("lo") << "lo" << false;
    // The marker includes the dash, so br-1a2b3c4d is virtual and br0 is not.
    QTest::addRow("br0 without dash") << "br0" << false;
    QTest::addRow("wg0") << "wg0" << false;
    QTest::addRow("empty") << "" << false;
}

void TestNetwork::isVirtualInterface() {
    QFETCH(QString, name);
    QFETCH(bool, isVirtual);
    QCOMPARE(wendrift::isVirtualInterface(name), isVirtual);
}

void TestNetwork::equality_data() {
    QTest::addColumn<NetworkState>("a");
    QTest::addColumn<NetworkState>("b");
    QTest::addColumn<bool>("equal");

    // Two subnets and two interfaces, so that the rows can swap them or drop one.
    const NetworkState base =
        state("192.168.1.20", {"192.168.1.255", "10.0.0.255"}, {"en0", "en1"}, true);
    QTest::addRow("same") << base << base << true;
    // The order in which interfaces are found may change between scans without the network having
    // changed, so it must not count as a difference.
    QTest::addRow("lists in another order")
        << base << state("192.168.1.20", {"10.0.0.255", "192.168.1.255"}, {"en1", "en0"}, true)
        << true;
    QTest::addRow("other usable") << base
                                  << state("192.168.1.20", {"192.168.1.255", "10.0.0.255"},
                                           {"en0", "en1"}, false)
                                  << false;
    QTest::addRow("other ip") << base
                              << state("192.168.1.21", {"192.168.1.255", "10.0.0.255"},
                                       {"en0", "en1"}, true)
                              << false;
    QTest::addRow("subnet missing")
        << base << state("192.168.1.20", {"192.168.1.255"}, {"en0", "en1"}, true) << false;
    QTest::addRow("other subnet") << base
                                  << state("192.168.1.20", {"192.168.1.255", "10.0.1.255"},
                                           {"en0", "en1"}, true)
                                  << false;
    QTest::addRow("interface missing")
        << base << state("192.168.1.20", {"192.168.1.255", "10.0.0.255"}, {"en0"}, true) << false;
    QTest::addRow("empty against base") << NetworkState::empty() << base << false;
}

// Both directions are checked, because a comparison that only looked for a's entries in b would
// miss extra entries in b. isMeaningfullyDifferentFrom() has to be the exact opposite of == each
// time.
void TestNetwork::equality() {
    QFETCH(NetworkState, a);
    QFETCH(NetworkState, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a.isMeaningfullyDifferentFrom(b), !equal);
    QCOMPARE(b.isMeaningfullyDifferentFrom(a), !equal);
}

void TestNetwork::emptyState() {
    const NetworkState empty = NetworkState::empty();
    QCOMPARE(empty.ip, QStringLiteral("127.0.0.1"));
    QVERIFY(empty.subnets.isEmpty());
    QVERIFY(empty.ifaces.isEmpty());
    QVERIFY(!empty.usable);
    FakeNetworkInfo nothing(FakeNetwork{});
    // Resolving with nothing to find must equal empty(); otherwise a device without a network
    // would seem to have changed its state.
    QVERIFY(!resolveCurrentNetworkState(nothing).isMeaningfullyDifferentFrom(empty));
}

// The text keeps the lists in their stored order, unlike the comparison, which ignores it.
void TestNetwork::diagnosticText() {
    QCOMPARE(
        state("192.168.1.20", {"192.168.1.255", "10.0.0.255"}, {"en0", "en1"}, true).toString(),
        QStringLiteral("NetworkState(ip: 192.168.1.20, usable: true, ifaces: [en0, en1], "
                       "subnets: [192.168.1.255, 10.0.0.255])"));
    // Empty lists are printed as a bare pair of brackets, so the four parts are present in any
    // state.
    QCOMPARE(NetworkState::empty().toString(),
             QStringLiteral("NetworkState(ip: 127.0.0.1, usable: false, ifaces: [], subnets: [])"));
}

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
