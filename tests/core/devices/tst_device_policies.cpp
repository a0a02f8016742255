/*
 * Checks how DevicePolicies keeps known devices, their receive policies and the auto-accept limit
 * in one JSON preference file. Several stores opened on the same path stand in for separate
 * processes, and a freshly opened store shows what really reached the file. Policies set by the
 * user are expected in the file at once, while sightings are written later from the event loop, so
 * the tests poll for those. Each test function works on a file of its own, which init removes
 * before every run.
 */
#include "config/preference_keys.h"
#include "devices/device_policies.h"
#include "platform/json_preference_store.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace wendrift;
using namespace std::chrono_literals;

namespace {

// A fixed moment keeps the ages and the order of sightings the same on every run; tests shift it
// by seconds or days.
const QDateTime noon = QDateTime(QDate(2026, 3, 1), QTime(12, 0));

// Describes a device as the network would announce it. Only id, name, address and time vary, since
// those are what the tests tell devices apart by.
DeviceInfo peer(const QString &id, const QString &name, const QString &ip,
                const QDateTime &seen = noon) {
    DeviceInfo device;
    device.id = id;
    device.name = name;
    device.ip = ip;
    device.port = 45679;
    device.lastSeen = seen;
    device.isReceiving = true;
    device.platform = platformWord;
    return device;
}

// The list as the file holds it now, read by a store of its own.
QStringList storedTexts(const QString &path) {
    // A list that was not written yet reads as an empty one, so callers can compare sizes without
    // checking for a missing key.
    return JsonPreferenceStore(path).textList(PreferenceKeys::knownDevices).value_or(QStringList());
}

// Keeps the order of the devices, which some tests check as well.
QStringList idsOf(const QList<KnownDevice> &devices) {
    QStringList ids;
    for (const KnownDevice &device : devices)
        ids.append(device.id);
    return ids;
}

} // namespace

class TestDevicePolicies : public QObject {
    Q_OBJECT

private slots:
    void init();

    void policiesAreSharedThroughTheFile();
    void forgetRemovesOnlyThatDevice();
    void sightingsAreWrittenOnlyWhenTheyTellSomethingNew();
    void theListIsBoundedAndPoliciesOutlastSightings();
    void corruptEntriesAreSkipped();
    void verdict_data();
    void verdict();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Qt Test calls this before each test function and before each data row. Rows of one function
// share a file name, so without the removal a policy set by one verdict row would still be there
// for the next.
void TestDevicePolicies::init() {
    m_path = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
    QFile::remove(m_path);
}

// What one process sets, another reads at its next request without waiting for the folder
// watch, and hears of once the watch notices; changes of both processes are kept.
void TestDevicePolicies::policiesAreSharedThroughTheFile() {
    // Two stores on one path, each with its own DevicePolicies, act as the app and the command
    // line tool would.
    JsonPreferenceStore appStore(m_path);
    JsonPreferenceStore cliStore(m_path);
    DevicePolicies app(appStore);
    DevicePolicies cli(cliStore);
    QSignalSpy appHeard(&app, &DevicePolicies::changed);

    cli.setPolicy(QStringLiteral("laptop"), ReceivePolicy::block,
                  peer(QStringLiteral("laptop"), QStringLiteral("Maya's Laptop"),
                       QStringLiteral("10.0.0.5")));
    // No event loop has run since the other side wrote, so this answer can only come from reading
    // the file again at the request.
    QCOMPARE(app.verdict(QStringLiteral("laptop"), 10, -1), ReceivePolicy::block);
    QCOMPARE(app.device(QStringLiteral("laptop"))->name, QStringLiteral("Maya's Laptop"));
    QCOMPARE(app.device(QStringLiteral("laptop"))->address, QStringLiteral("10.0.0.5"));

    app.setPolicy(QStringLiteral("phone"), ReceivePolicy::acceptAutomatically);
    // Each side has now written after the other. A side that saved its own older list would lose
    // the phone or bring back the laptop's block.
    cli.setPolicy(QStringLiteral("laptop"), ReceivePolicy::acceptAutomatically);
    // QTRY_VERIFY runs the event loop while it waits, which the folder watch needs to deliver its
    // notice and emit the changed signal.
    QTRY_VERIFY(app.policyOf(QStringLiteral("laptop")) == ReceivePolicy::acceptAutomatically);
    QVERIFY(!appHeard.isEmpty());
    QCOMPARE(cli.verdict(QStringLiteral("phone"), 10, -1), ReceivePolicy::acceptAutomatically);
    // A device set by id alone is kept without details until it is heard.
    QCOMPARE(cli.device(QStringLiteral("phone"))->name, QString());

    cli.setAutoAcceptLimit(5000);
    // The laptop is accepted automatically, but 6000 bytes exceed the new limit of 5000, so the
    // answer falls back to asking.
    QCOMPARE(app.verdict(QStringLiteral("laptop"), 6000, -1), ReceivePolicy::ask);
    QCOMPARE(JsonPreferenceStore(m_path).text(PreferenceKeys::autoAcceptLimit),
             std::optional<QString>(QStringLiteral("5000")));
}

void TestDevicePolicies::forgetRemovesOnlyThatDevice() {
    JsonPreferenceStore store(m_path);
    DevicePolicies policies(store);
    policies.setPolicy(QStringLiteral("a"), ReceivePolicy::block);
    policies.setPolicy(QStringLiteral("b"), ReceivePolicy::acceptAutomatically);

    policies.forget(QStringLiteral("a"));
    // A forgotten device gets the same answer as one that was never known.
    QCOMPARE(policies.policyOf(QStringLiteral("a")), ReceivePolicy::ask);
    // A new store proves that the removal reached the file and left the other device in place.
    JsonPreferenceStore reread(m_path);
    QCOMPARE(idsOf(DevicePolicies(reread).devices()), QStringList{QStringLiteral("b")});
}

// Beacons repeat every two seconds: only a new device, a new name or address, or a last
// sighting long past is written, in one write, and a sighting never undoes a policy that
// another process set meanwhile.
void TestDevicePolicies::sightingsAreWrittenOnlyWhenTheyTellSomethingNew() {
    JsonPreferenceStore store(m_path);
    // The second argument shortens the delay before sightings are written. Even at 0ms the write
    // waits for the event loop, as the check right after noteSeen shows.
    DevicePolicies policies(store, 0ms);
    JsonPreferenceStore otherStore(m_path);
    DevicePolicies other(otherStore);

    policies.noteSeen(
        {peer(QStringLiteral("a"), QStringLiteral("Ada"), QStringLiteral("10.0.0.1")),
         peer(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("10.0.0.2"))});
    // Nothing has reached the file yet; both devices then arrive together once QTRY_COMPARE lets
    // events run.
    QVERIFY(storedTexts(m_path).isEmpty());
    QTRY_COMPARE(storedTexts(m_path).size(), 2);
    // The block is set by the other side before the snapshot is taken, so it is part of the text
    // that must stay unchanged, and the first side has to respect it in its next write.
    other.setPolicy(QStringLiteral("a"), ReceivePolicy::block);
    const QStringList written = storedTexts(m_path);

    // Same names and addresses, seen only 60 seconds later: not enough to be worth a write.
    policies.noteSeen({peer(QStringLiteral("a"), QStringLiteral("Ada"), QStringLiteral("10.0.0.1"),
                            noon.addSecs(60)),
                       peer(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("10.0.0.2"),
                            noon.addSecs(60))});
    // That nothing happens cannot be polled for, so the event loop gets a fixed time in which an
    // unwanted write would show.
    QTest::qWait(50);
    QCOMPARE(storedTexts(m_path), written);

    // Each device now has a different reason to be written: the first has a new name and address,
    // the second only a sighting an hour after the stored one.
    policies.noteSeen({peer(QStringLiteral("a"), QStringLiteral("Ada's PC"),
                            QStringLiteral("10.0.0.9"), noon.addSecs(120)),
                       peer(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("10.0.0.2"),
                            noon.addSecs(3600))});
    QTRY_VERIFY(storedTexts(m_path) != written);
    JsonPreferenceStore reread(m_path);
    const DevicePolicies after(reread);
    QCOMPARE(after.device(QStringLiteral("a"))->name, QStringLiteral("Ada's PC"));
    QCOMPARE(after.device(QStringLiteral("a"))->address, QStringLiteral("10.0.0.9"));
    // The policy set by the other side survives, although this side wrote the entry with a new
    // name and address.
    QCOMPARE(after.device(QStringLiteral("a"))->policy, ReceivePolicy::block);
    QCOMPARE(after.device(QStringLiteral("b"))->lastSeen, noon.addSecs(3600));
    // Newest sighting first: b was seen 3600 seconds after noon, a only 120.
    QCOMPARE(idsOf(after.devices()), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

// However many devices the network announces, the file keeps the newest up to the limit,
// and the devices the user gave a policy before any that were only seen.
void TestDevicePolicies::theListIsBoundedAndPoliciesOutlastSightings() {
    JsonPreferenceStore store(m_path);
    DevicePolicies policies(store, 0ms);
    // Seen 30 days before all the others, this device would be the first to go if age alone
    // decided.
    policies.setPolicy(QStringLiteral("blocked"), ReceivePolicy::block,
                       peer(QStringLiteral("blocked"), QStringLiteral("Old"),
                            QStringLiteral("10.0.0.1"), noon.addDays(-30)));
    QList<DeviceInfo> flood;
    // Each made-up device is seen one second after the one before, so their numbers give their age
    // order. The remainder keeps the last part of the address between 0 and 249.
    for (int i = 0; i < DevicePolicies::limit + 20; ++i)
        flood.append(peer(QStringLiteral("made-up-%1").arg(i), QStringLiteral("Fake %1").arg(i),
                          QStringLiteral("10.0.1.%1").arg(i % 250), noon.addSecs(i)));
    // An id of 500 characters is too long to be kept, and the device is left out altogether rather
    // than stored under a shortened id.
    flood.append(
        peer(QString(500, QLatin1Char('x')), QStringLiteral("Long"), QStringLiteral("10.0.2.1")));
    // An overlong name, in contrast, is cut and the device kept. Its sighting a day later makes it
    // the newest of the list.
    flood.append(peer(QStringLiteral("long-name"), QString(5000, QLatin1Char('n')),
                      QStringLiteral("10.0.2.2"), noon.addDays(1)));
    policies.noteSeen(flood);
    // The blocked device and the long-named one take two places, leaving limit - 2 for the limit +
    // 20 made-up devices, so the 22 oldest, numbers 0 to 21, drop out.
    QTRY_COMPARE(storedTexts(m_path).size(), DevicePolicies::limit);

    JsonPreferenceStore reread(m_path);
    const QList<KnownDevice> kept = DevicePolicies(reread).devices();
    QCOMPARE(kept.size(), DevicePolicies::limit);
    QCOMPARE(kept.first().id, QStringLiteral("long-name"));
    QCOMPARE(kept.first().name.size(), DevicePolicies::maxNameLength);
    // Last by age, yet still in the list: its policy saved it from being dropped, but does not
    // move it up in the order.
    QCOMPARE(kept.last().id, QStringLiteral("blocked"));
    QCOMPARE(kept.last().policy, ReceivePolicy::block);
    // The oldest sightings went first.
    const QStringList ids = idsOf(kept);
    QVERIFY(!ids.contains(QStringLiteral("made-up-0")));
    QVERIFY(ids.contains(QStringLiteral("made-up-%1").arg(DevicePolicies::limit + 19)));
    QVERIFY(!ids.contains(QString(500, QLatin1Char('x'))));
}

void TestDevicePolicies::corruptEntriesAreSkipped() {
    // The encoded text is kept because the end of the test looks for exactly this entry in the
    // rewritten file.
    const QString good =
        known_devices::encode({QStringLiteral("good"), QStringLiteral("Ada"),
                               QStringLiteral("10.0.0.1"), 45679, noon, ReceivePolicy::block});
    {
        // The inner scope ends this store before another opens the file, so the policies below
        // start from what was stored.
        JsonPreferenceStore store(m_path);
        // In turn: no JSON at all, an array instead of an object, an entry without id, an unknown
        // policy word, an id that is a number, and one good entry given twice.
        store.setTextList(PreferenceKeys::knownDevices,
                          {QStringLiteral("not json"), QStringLiteral("[1, 2]"),
                           QStringLiteral(R"({"name":"No id","policy":"block"})"),
                           QStringLiteral(R"({"id":"odd","policy":"sometimes"})"),
                           QStringLiteral(R"({"id":7,"policy":"block"})"), good, good});
        // A limit that is not a number is ignored in favour of the default.
        store.setText(PreferenceKeys::autoAcceptLimit, QStringLiteral("lots"));
    }
    JsonPreferenceStore store(m_path);
    DevicePolicies policies(store);
    // The two equal entries count as one device.
    QCOMPARE(idsOf(policies.devices()), QStringList{QStringLiteral("good")});
    QCOMPARE(policies.policyOf(QStringLiteral("good")), ReceivePolicy::block);
    // The entry with the unknown policy word is dropped as a whole, so its id is answered like
    // that of a stranger.
    QCOMPARE(policies.policyOf(QStringLiteral("odd")), ReceivePolicy::ask);
    QCOMPARE(policies.autoAcceptLimit(), DevicePolicies::defaultAutoAcceptLimit);

    // The next write leaves only what can be read.
    policies.setPolicy(QStringLiteral("new"), ReceivePolicy::acceptAutomatically);
    const QStringList stored = storedTexts(m_path);
    // Of the seven stored texts only one good entry remains, joined by the new device.
    QCOMPARE(stored.size(), 2);
    QVERIFY(stored.contains(good));
}

void TestDevicePolicies::verdict_data() {
    // Policies are given and compared as words, so a failing row prints something readable.
    QTest::addColumn<QString>("policy");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<QString>("verdict");

    // Has to equal the limit that verdict() sets, or the rows at its edge would test nothing. The
    // casts in the rows are needed because Qt Test checks each value against its column's exact
    // type.
    const qint64 limit = 1000;
    // The limit itself is still accepted: 1000 bytes pass and 1001 are asked about. A free space
    // of -1 does not restrict the answer.
    QTest::addRow("trusted, within the limit") << "accept" << limit << qint64(-1) << "accept";
    QTest::addRow("trusted, over the limit") << "accept" << limit + 1 << qint64(-1) << "ask";
    // Free space is inclusive too: 500 bytes fit into 500, while 501 lead to a question although
    // they are well under the limit.
    QTest::addRow("trusted, fits the free space")
        << "accept" << qint64(500) << qint64(500) << "accept";
    QTest::addRow("trusted, more than the free space")
        << "accept" << qint64(501) << qint64(500) << "ask";
    // Not even an empty transfer gets past a block.
    QTest::addRow("blocked, however small") << "block" << qint64(0) << qint64(-1) << "block";
    QTest::addRow("asked") << "ask" << qint64(1) << qint64(-1) << "ask";
    QTest::addRow("not kept") << "" << qint64(1) << qint64(-1) << "ask";
}

void TestDevicePolicies::verdict() {
    QFETCH(QString, policy);
    QFETCH(qint64, bytes);
    QFETCH(qint64, available);
    QFETCH(QString, verdict);

    JsonPreferenceStore store(m_path);
    DevicePolicies policies(store);
    policies.setAutoAcceptLimit(1000);
    // An empty word stands for a device without an entry, so no policy is set and the lookup has
    // to deal with an unknown id.
    if (!policy.isEmpty())
        policies.setPolicy(QStringLiteral("device"), *policyOfWord(policy));
    QCOMPARE(policyWord(policies.verdict(QStringLiteral("device"), bytes, available)), verdict);
}

QTEST_GUILESS_MAIN(TestDevicePolicies)
#include "tst_device_policies.moc"
