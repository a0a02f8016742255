/*
 * Checks how text typed for a device becomes a Target and which known devices that Target then
 * picks. The two halves are tested apart: the parsing rows compare whole Target values, while the
 * matching rows build a Target directly and run it against a fixed set of devices. Matches are
 * compared by id and in order, because several of the devices share a name or an address.
 */
#include "arguments.h"
#include "identity/identity.h"
#include "target.h"

#include <QTest>

using namespace wendrift;
using namespace wendrift::cli;

// Lets a Target be stored in a QVariant, which the test table columns and QFETCH rely on. The
// macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(wendrift::cli::Target)

namespace {

// The age is turned into a lastSeen time counted back from now, so a larger secondsAgo means an
// older record.
DeviceInfo peer(const QString &id, const QString &name, const QString &ip, int port, bool receiving,
                int secondsAgo) {
    return DeviceInfo{.id = id,
                      .name = name,
                      .ip = ip,
                      .port = port,
                      .lastSeen = QDateTime::currentDateTime().addSecs(-secondsAgo),
                      .isReceiving = receiving,
                      .platform = QStringLiteral("linux")};
}

// Two records of one device that restarted, a second device whose name differs only in case,
// a device that is not receiving, and one on another port of the same address.
QList<DeviceInfo> neighbourhood() {
    // "old" and "new" agree in name, address and port and differ only in id and age, 12 seconds
    // against 1. "idle" and "second" share an address but not a port.
    return {peer("old", "Bravo", "10.0.0.2", 45679, true, 12),
            peer("new", "Bravo", "10.0.0.2", 45679, true, 1),
            peer("lower", "bravo", "10.0.0.3", 45679, true, 2),
            peer("idle", "Delta", "10.0.0.4", 45679, false, 1),
            peer("second", "Echo", "10.0.0.4", 45680, true, 1)};
}

} // namespace

class TargetsTest : public QObject {
    Q_OBJECT

private slots:
    void readsTargets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Target>("expected");

        // Names and codes carry port 0; only addresses get a real one.
        QTest::addRow("name") << "Bravo" << Target{Target::Kind::name, "Bravo", 0};
        QTest::addRow("name with blanks, trimmed")
            << "  Living Room PC " << Target{Target::Kind::name, "Living Room PC", 0};
        // Three numeric parts do not make an address, so the text stays a name.
        QTest::addRow("name that looks numeric")
            << "1.2.3" << Target{Target::Kind::name, "1.2.3", 0};
        // A colon and a number split off a port only after an address; here they remain part of
        // the name.
        QTest::addRow("name with a colon")
            << "Kitchen:2" << Target{Target::Kind::name, "Kitchen:2", 0};
        QTest::addRow("code") << "#472" << Target{Target::Kind::code, "#472", 0};
        // Without a port in the text, the address gets 45679, the port most of the devices below
        // use.
        QTest::addRow("address") << "10.0.0.2" << Target{Target::Kind::address, "10.0.0.2", 45679};
        QTest::addRow("address and port")
            << "10.0.0.2:5000" << Target{Target::Kind::address, "10.0.0.2", 5000};
        // 65535 is the largest value a 16-bit port can hold.
        QTest::addRow("highest port")
            << "10.0.0.2:65535" << Target{Target::Kind::address, "10.0.0.2", 65535};
    }

    void readsTargets() {
        QFETCH(QString, text);
        QFETCH(Target, expected);
        QCOMPARE(parseTarget(text), expected);
    }

    void matchesPeers_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QStringList>("expectedIds");

        // Three records match "Bravo" when case is ignored: old, new and lower. The first two are
        // one device, so only the one seen 1 second ago stays, which leaves new and lower.
        QTest::addRow("a restarted device counts once, by its newest record")
            << Target{Target::Kind::name, "Bravo", 0} << QStringList{"new", "lower"};
        // This device is not receiving and is matched all the same, so matching does not filter on
        // that.
        QTest::addRow("names match whatever the case")
            << Target{Target::Kind::name, "DELTA", 0} << QStringList{"idle"};
        QTest::addRow("no prefix match") << Target{Target::Kind::name, "Brav", 0} << QStringList{};
        QTest::addRow("code of an address names every port on it")
            << Target{Target::Kind::code, deviceCode("10.0.0.4"), 0}
            << QStringList{"idle", "second"};
        QTest::addRow("code of the restarted device")
            << Target{Target::Kind::code, deviceCode("10.0.0.2"), 0} << QStringList{"new"};
        QTest::addRow("nobody") << Target{Target::Kind::name, "Zulu", 0} << QStringList{};
    }

    void matchesPeers() {
        QFETCH(Target, target);
        QFETCH(QStringList, expectedIds);
        QStringList ids;
        // The device list is built afresh for each row, so the ages stay relative to the moment of
        // the call.
        for (const DeviceInfo &device : matchingPeers(target, neighbourhood()))
            ids.append(device.id);
        QCOMPARE(ids, expectedIds);
    }
};

QTEST_GUILESS_MAIN(TargetsTest)
#include "tst_cli_targets.moc"
