/*
 * Exercises the DeviceInfo record along the path a beacon takes: to JSON bytes, through Qt's
 * parser, and back to a record. The fixtures thor() and beaconJson() hold the same device as a
 * record and as JSON, and a test changes just the members it is about, so a failing row points at
 * one member. The remaining tests cover copying with changes, equality and hashing by id, and the
 * diagnostic text. The time last seen travels outside the beacon, so the tests that compare whole
 * records have to supply it themselves.
 */
#include "identity/device_info.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace wendrift;

namespace {

// The time is set 30 seconds back so that it differs from the moment of the test. A copy that
// stamped the current time instead of carrying the old one over would then show up. The id, name,
// ip, port, receiving flag and platform must stay in step with beaconJson().
DeviceInfo thor() {
    DeviceInfo device;
    device.id = QStringLiteral("0123456789abcdef");
    device.name = QStringLiteral("Thor");
    device.ip = QStringLiteral("192.168.1.5");
    device.port = 45679;
    device.lastSeen = QDateTime::currentDateTime().addSecs(-30);
    device.isReceiving = true;
    device.platform = QStringLiteral("linux");
    return device;
}

QJsonObject beaconJson() {
    return QJsonObject{{"id", "0123456789abcdef"},
                       {"name", "Thor"},
                       {"ip", "192.168.1.5"},
                       {"port", 45679},
                       {"recv", true},
                       {"platform", "linux"}};
}

// DeviceInfo's own == looks at the id alone, so records have to be compared field by field here. A
// failing QCOMPARE returns from this helper only: the test is marked as failed, but its caller
// runs on. A field added to DeviceInfo needs a line here, or the copy and round-trip tests will
// not notice its loss.
void compareAllFields(const DeviceInfo &actual, const DeviceInfo &expected) {
    QCOMPARE(actual.id, expected.id);
    QCOMPARE(actual.name, expected.name);
    QCOMPARE(actual.ip, expected.ip);
    QCOMPARE(actual.port, expected.port);
    QCOMPARE(actual.lastSeen, expected.lastSeen);
    QCOMPARE(actual.isReceiving, expected.isReceiving);
    QCOMPARE(actual.platform, expected.platform);
}

} // namespace

class TestDeviceInfo : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but
    // fills the table for the slot of the same name, which then runs once per row.
    void beaconBytes_data();
    void beaconBytes();
    void beaconParsesBackToTheRecord();
    void fromJsonReadsABeacon();
    void fromJsonOptionalMembers_data();
    void fromJsonOptionalMembers();
    void fromJsonRejects_data();
    void fromJsonRejects();
    void copyWithoutChangesKeepsEveryField();
    void copyWithReplacesOnlyWhatIsGiven();
    void equalityGoesByIdAlone();
    void diagnosticText();
};

// The expected beacons are spelled out as bytes instead of being built with Qt's JSON writer,
// which pins the spacing, the escaping and the member order. That order is id, name, ip, port,
// recv, platform, not the sorted order in which QJsonObject keeps its keys.
void TestDeviceInfo::beaconBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("receiving");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("beacon");

    QTest::addRow("plain") << "Thor" << true << "linux"
                           << QByteArray(R"({"id":"0123456789abcdef","name":"Thor","ip":)"
                                         R"("192.168.1.5","port":45679,"recv":true,)"
                                         R"("platform":"linux"})");
    QTest::addRow("empty platform still sent")
        << "Thor" << false << ""
        << QByteArray(R"({"id":"0123456789abcdef","name":"Thor","ip":"192.168.1.5",)"
                      R"("port":45679,"recv":false,"platform":""})");
    // Only what JSON requires is escaped; "/" and non-ASCII characters go out as they are.
    QTest::addRow("escapes") << QStringLiteral("a\"b\\c/d\ne\tf\x01g\x1fh\x7f") << false << "linux"
                             << QByteArray("{\"id\":\"0123456789abcdef\",\"name\":"
                                           "\"a\\\"b\\\\c/d\\ne\\tf\\u0001g\\u001fh\x7f\",\"ip\":"
                                           "\"192.168.1.5\",\"port\":45679,\"recv\":false,"
                                           "\"platform\":\"linux\"}");
    // The same text has different units on each side. The accented letter becomes the two bytes c3
    // ab, and the emoji, two UTF-16 units in the QString, must come out as the single four-byte
    // sequence f0 9f 98 80, not as two halves encoded separately.
    QTest::addRow("non-ASCII as UTF-8")
        << QStringLiteral("Zoë \U0001F600 日本") << true << "linux"
        << QByteArray("{\"id\":\"0123456789abcdef\",\"name\":\"Zo\xc3\xab \xf0\x9f\x98\x80 "
                      "\xe6\x97\xa5\xe6\x9c\xac\",\"ip\":\"192.168.1.5\",\"port\":45679,"
                      "\"recv\":true,\"platform\":\"linux\"}");
}

void TestDeviceInfo::beaconBytes() {
    QFETCH(QString, name);
    QFETCH(bool, receiving);
    QFETCH(QString, platform);
    QFETCH(QByteArray, beacon);

    DeviceInfo device = thor();
    device.name = name;
    device.isReceiving = receiving;
    device.platform = platform;
    QCOMPARE(device.toBeacon(), beacon);
}

// Guards against beacons that look right but are not valid JSON. The name mixes quotes, a
// backslash, control characters, a line separator and a character outside the basic plane, and
// Qt's parser serves as an independent reader.
void TestDeviceInfo::beaconParsesBackToTheRecord() {
    DeviceInfo device = thor();
    device.name = QStringLiteral("\"Q\" \\ \b\f\r\x1f \u2028 Zoë \U0001F600");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(device.toBeacon(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Object comparison ignores member order, so this checks that toBeacon() and toJson() carry
    // the same members and values.
    QCOMPARE(document.object(), device.toJson());
    // fromJson() stamps the time of parsing, which is about 30 seconds later than the fixture's
    // time. Putting the old time back lets the remaining fields be compared in one go.
    compareAllFields(
        DeviceInfo::fromJson(document.object()).copyWith({.lastSeen = device.lastSeen}), device);
}

void TestDeviceInfo::fromJsonReadsABeacon() {
    // Taken before parsing, so that the stamped time can be bracketed between two clock readings;
    // an exact value cannot be known.
    const QDateTime before = QDateTime::currentDateTime();
    QJsonObject json = beaconJson();
    // Unknown members must be ignored, or a sender that adds members would no longer be readable.
    json.insert("colour", "blue");
    json.insert("version", 7);
    const DeviceInfo device = DeviceInfo::fromJson(json);

    QCOMPARE(device.id, QStringLiteral("0123456789abcdef"));
    QCOMPARE(device.name, QStringLiteral("Thor"));
    QCOMPARE(device.ip, QStringLiteral("192.168.1.5"));
    QCOMPARE(device.port, 45679);
    QCOMPARE(device.isReceiving, true);
    QCOMPARE(device.platform, QStringLiteral("linux"));
    QVERIFY(device.lastSeen >= before);
    QVERIFY(device.lastSeen <= QDateTime::currentDateTime());

    // The ends of the port range are ports.
    for (const int port : {1, 65535}) {
        json.insert("port", port);
        QCOMPARE(DeviceInfo::fromJson(json).port, port);
    }
}

// Both recv and platform may be absent or null and then fall back to false and to empty text. A
// value of the wrong type is a different matter and is refused, as the rows of fromJsonRejects
// show.
void TestDeviceInfo::fromJsonOptionalMembers_data() {
    QTest::addColumn<QJsonValue>("recv"); // Undefined leaves the member out
    QTest::addColumn<QJsonValue>("platform");
    QTest::addColumn<bool>("receiving");
    QTest::addColumn<QString>("platformText");

    const QJsonValue missing(QJsonValue::Undefined);
    const QJsonValue null(QJsonValue::Null);
    QTest::addRow("both missing (older sender)") << missing << missing << false << "";
    QTest::addRow("both null") << null << null << false << "";
    QTest::addRow("recv false") << QJsonValue(false) << QJsonValue("ios") << false << "ios";
    QTest::addRow("recv true, platform empty") << QJsonValue(true) << QJsonValue("") << true << "";
}

void TestDeviceInfo::fromJsonOptionalMembers() {
    QFETCH(QJsonValue, recv);
    QFETCH(QJsonValue, platform);
    QFETCH(bool, receiving);
    QFETCH(QString, platformText);

    QJsonObject json = beaconJson();
    // The fixture already holds both members, so they are taken out first; otherwise an Undefined
    // row would test the fixture's values.
    json.remove("recv");
    json.remove("platform");
    if (!recv.isUndefined())
        json.insert("recv", recv);
    if (!platform.isUndefined())
        json.insert("platform", platform);

    const DeviceInfo device = DeviceInfo::fromJson(json);
    QCOMPARE(device.isReceiving, receiving);
    QCOMPARE(device.platform, platformText);
}

// One member at a time is spoiled in an otherwise valid beacon, so the exception can only come
// from that member. The port must be a whole number from 1 to 65535: 45679.5 may not be cut to
// 45679, and 1e12 may not wrap into the range when it is narrowed to int.
void TestDeviceInfo::fromJsonRejects_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the member

    const QJsonValue missing(QJsonValue::Undefined);
    QTest::addRow("port as text") << "port" << QJsonValue("45679");
    QTest::addRow("port with a fraction") << "port" << QJsonValue(45679.5);
    QTest::addRow("port beyond int") << "port" << QJsonValue(1e12);
    QTest::addRow("port 0") << "port" << QJsonValue(0);
    QTest::addRow("port negative") << "port" << QJsonValue(-45679);
    QTest::addRow("port 65536") << "port" << QJsonValue(65536);
    QTest::addRow("port missing") << "port" << missing;
    QTest::addRow("port null") << "port" << QJsonValue(QJsonValue::Null);
    QTest::addRow("ip missing") << "ip" << missing;
    QTest::addRow("ip number") << "ip" << QJsonValue(3232235781.0);
    QTest::addRow("id missing") << "id" << missing;
    QTest::addRow("id number") << "id" << QJsonValue(42);
    QTest::addRow("name null") << "name" << QJsonValue(QJsonValue::Null);
    QTest::addRow("name array") << "name" << QJsonValue(QJsonArray{"Thor"});
    // Neither the text "true" nor the number 1 passes for a boolean.
    QTest::addRow("recv as text") << "recv" << QJsonValue("true");
    QTest::addRow("recv as number") << "recv" << QJsonValue(1);
    QTest::addRow("platform as number") << "platform" << QJsonValue(3);
    QTest::addRow("platform as object") << "platform" << QJsonValue(QJsonObject{});
}

void TestDeviceInfo::fromJsonRejects() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject json = beaconJson();
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DeviceInfo::fromJson(json));
}

void TestDeviceInfo::copyWithoutChangesKeepsEveryField() {
    const DeviceInfo device = thor();
    compareAllFields(device.copyWith(), device);
}

// After the single changes the other fields must still equal the source, which catches a change
// written to the wrong field.
void TestDeviceInfo::copyWithReplacesOnlyWhatIsGiven() {
    const DeviceInfo device = thor();
    const QDateTime later = device.lastSeen.addSecs(10);

    DeviceInfo expected = device;
    expected.ip = QStringLiteral("10.0.0.2");
    compareAllFields(device.copyWith({.ip = QStringLiteral("10.0.0.2")}), expected);

    // False has to count as a given value. If copyWith took it for "not given", the fixture's true
    // would survive.
    expected = device;
    expected.isReceiving = false;
    compareAllFields(device.copyWith({.isReceiving = false}), expected);

    expected = device;
    expected.lastSeen = later;
    compareAllFields(device.copyWith({.lastSeen = later}), expected);

    expected = device;
    expected.name = QStringLiteral("Storm");
    compareAllFields(device.copyWith({.name = QStringLiteral("Storm")}), expected);

    // This builds on the renamed record from the step before, so expected now differs from the
    // source in all four replaceable fields.
    expected.ip = QStringLiteral("10.0.0.2");
    expected.isReceiving = false;
    expected.lastSeen = later;
    // Without designators the values bind by position: ip, isReceiving, lastSeen, name. Reordering
    // those members breaks or misdirects this call.
    compareAllFields(
        device.copyWith({QStringLiteral("10.0.0.2"), false, later, QStringLiteral("Storm")}),
        expected);
}

void TestDeviceInfo::equalityGoesByIdAlone() {
    const DeviceInfo device = thor();
    DeviceInfo renamed =
        device.copyWith({.ip = QStringLiteral("10.0.0.9"), .name = QStringLiteral("Storm")});
    // The port and platform are assigned directly, leaving little but the id in common between the
    // two records.
    renamed.port = 1;
    renamed.platform = QStringLiteral("windows");
    QVERIFY(device == renamed);
    // Equal records must hash alike, or QSet could store both of them in different buckets.
    QCOMPARE(qHash(device), qHash(renamed));

    DeviceInfo other = device;
    other.id = QStringLiteral("fedcba9876543210");
    QVERIFY(!(device == other));

    // A table keyed by the record holds one entry per device.
    QSet<DeviceInfo> table;
    table.insert(device);
    table.insert(renamed);
    table.insert(other);
    // Three inserts leave two entries, because the renamed record counts as the one already there.
    QCOMPARE(table.size(), 2);
}

void TestDeviceInfo::diagnosticText() {
    DeviceInfo device = thor();
    QCOMPARE(
        device.toString(),
        QStringLiteral("DeviceInfo(name=Thor, ip=192.168.1.5, platform=linux, receiving=true)"));
    device.isReceiving = false;
    // The name looks like a QString::arg placeholder. With chained arg() calls the inserted "%1"
    // would be filled by the next value, the ip, so the expected text shows the name coming
    // through untouched.
    device.name = QStringLiteral("100% %1");
    QCOMPARE(device.toString(),
             QStringLiteral(
                 "DeviceInfo(name=100% %1, ip=192.168.1.5, platform=linux, receiving=false)"));
}

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_device_info.moc"
