/*
 * Checks the names a device goes by: random ids, fun names picked from a fixed list, three-digit
 * codes made from an address, and the shortened host name. Names and codes are derived from text
 * alone, so the tables pin exact results; a change to the hash or to the order of the list shows
 * up as a different name for the same id. Ids and the host name vary by run or machine, so only
 * their form is checked.
 */
#include "identity/identity.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace wendrift;

class TestIdentity : public QObject {
    Q_OBJECT

private slots:
    void generateIdIsSixteenLowercaseHexDigits();
    void funNameListHoldsTheFixedNames();
    void pickFunName_data();
    void pickFunName();
    void deviceCode_data();
    void deviceCode();
    void deviceCodeStaysInRange();
    void safeHostnameIsTheShortenedHostName();
};

void TestIdentity::generateIdIsSixteenLowercaseHexDigits() {
    // 1000 ids draw 8000 bytes, so values below 16 (which need their leading "0") occur
    // with near certainty; a missing pad would show as a shorter id.
    const QRegularExpression shape(QStringLiteral("^[0-9a-f]{16}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = generateId();
        QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    // A set drops repeats, so 1000 entries mean that no id came twice.
    QCOMPARE(seen.size(), 1000);
}

// Spot checks at both ends and between them notice an insertion or a move, which would shift later
// entries and change the names that ids map to. The set at the end proves the 103 names distinct.
void TestIdentity::funNameListHoldsTheFixedNames() {
    const QStringList &names = funNameList();
    QCOMPARE(names.size(), 103);
    QCOMPARE(names.at(0), QStringLiteral("Iron Man"));
    QCOMPARE(names.at(9), QStringLiteral("Black Widow"));
    QCOMPARE(names.at(46), QStringLiteral("Naruto"));
    QCOMPARE(names.at(58), QStringLiteral("Bakugo"));
    QCOMPARE(names.at(74), QStringLiteral("Monkey D. Dragon"));
    QCOMPARE(names.at(99), QStringLiteral("Gaara"));
    QCOMPARE(names.at(102), QStringLiteral("Obito"));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 103);
}

void TestIdentity::pickFunName_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");

    QTest::addRow("example id") << "0123456789abcdef"
                                << "Bakugo";
    // Empty text is valid input and gives entry 0 of the list, while the example id above gives
    // entry 58.
    QTest::addRow("empty") << ""
                           << "Iron Man";
    QTest::addRow("one letter") << "a"
                                << "Jiraiya";
    QTest::addRow("all f") << "ffffffffffffffff"
                           << "Naruto";
    // Non-ASCII and a surrogate pair: the hash runs over UTF-16 code units.
    QTest::addRow("accented") << QStringLiteral("Zoë") << "Moana";
    QTest::addRow("surrogate pair") << QStringLiteral("\U0001F600") << "Asta";
    // Long enough that every step overflows 32 bits before the 31-bit cut.
    QTest::addRow("long text") << QString(1000, QLatin1Char('x')) << "Captain Marvel";
}

void TestIdentity::pickFunName() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    // The qualifier is needed: inside the class the plain name finds the test slot, which takes no
    // argument.
    QCOMPARE(wendrift::pickFunName(id), name);
}

void TestIdentity::deviceCode_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("code");

    QTest::addRow("192.168.1.5") << "192.168.1.5"
                                 << "#152";
    QTest::addRow("10.0.0.2") << "10.0.0.2"
                              << "#430";
    QTest::addRow("empty") << ""
                           << "#981";
    QTest::addRow("broadcast") << "255.255.255.255"
                               << "#587";
    QTest::addRow("surrogate pair") << QStringLiteral("\U0001F600") << "#922";
    QTest::addRow("long text") << QString(1000, QLatin1Char('x')) << "#825";
}

void TestIdentity::deviceCode() {
    QFETCH(QString, address);
    QFETCH(QString, code);
    QCOMPARE(wendrift::deviceCode(address), code);
}

// Sweeps 52 × 86 = 4472 addresses. The pattern alone would let #000 to #099 through, so the number
// is also checked to lie between 100 and 999.
void TestIdentity::deviceCodeStaysInRange() {
    const QRegularExpression shape(QStringLiteral("^#([0-9]{3})$"));
    for (int a = 0; a < 256; a += 5) {
        for (int d = 0; d < 256; d += 3) {
            const QString address = QStringLiteral("%1.168.1.%2").arg(a).arg(d);
            const QString code = wendrift::deviceCode(address);
            const QRegularExpressionMatch match = shape.match(code);
            QVERIFY2(match.hasMatch(), qPrintable(address + " -> " + code));
            const int number = match.captured(1).toInt();
            QVERIFY2(number >= 100 && number <= 999, qPrintable(address + " -> " + code));
        }
    }
}

void TestIdentity::safeHostnameIsTheShortenedHostName() {
    const QString host = QHostInfo::localHostName();
    const QString name = safeHostname();
    // A machine without a host name gets the fixed text, and the prefix checks below would not
    // hold for it.
    if (host.isEmpty()) {
        QCOMPARE(name, QStringLiteral("Unknown"));
        return;
    }
    QVERIFY(name.size() <= 20);
    QVERIFY(!name.isEmpty());
    // Together with the exact length below this fixes the result: a 25-character host name gives
    // its first 20 characters, and a shorter one comes back whole.
    QVERIFY(host.startsWith(name));
    QCOMPARE(name.size(), qMin<qsizetype>(host.size(), 20));
}

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
