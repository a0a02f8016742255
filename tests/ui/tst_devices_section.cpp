// Receive policies in the app. The settings' Devices section: the devices seen with their
// policies as the preference file holds them, changed here or by another process on the same
// file, and the size up to which trusted devices are accepted automatically. The home
// screen: the policy of the device whose beacon comes from the sender's address answers
// without the dialog, and the dialog keeps a policy for that device. Discovery runs on
// loopback; a raw sender connects from there.
#include "../core/discovery_fixture.h"

#include "controllers/devices_controller.h"
#include "controllers/home_controller.h"
#include "devices/device_policies.h"
#include "identity/identity.h"
#include "models/incoming_request_model.h"
#include "models/known_device_list_model.h"
#include "ui_fixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QUdpSocket>

using namespace wendrift;
using namespace wendrift::test;

namespace {

DeviceInfo heard(const QString &id, const QString &name, const QString &ip, int minutesAgo) {
    DeviceInfo device;
    device.id = id;
    device.name = name;
    device.ip = ip;
    device.port = 45679;
    device.lastSeen = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return device;
}

// Reads one role from top to bottom, so a comparison checks the values and the row order together.
// Numbers come out as text, which is why the policies are compared as strings.
QStringList column(const QAbstractItemModel &model, int role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

// The app's services around discovery on loopback, this device at 127.0.0.2 there, so that
// a beacon from 127.0.0.1 names the device a raw sender connects from.
struct LoopbackApp {
    LoopbackApp()
        : network(loopbackNetwork(QStringLiteral("127.0.0.2"))),
          store(std::make_shared<JsonPreferenceStore>(
              dir.filePath(QStringLiteral("preferences.json")))),
          core(*store, folders, network.resolver(), configured()),
          registry(core, shareIntent, PlatformServices{.preferences = store}) {}
    // Runs while all members still exist: the core is shut down to the end before the registry,
    // the store and the folder go.
    ~LoopbackApp() { QCoro::waitFor(core.shutdown()); }

    static Config configured() {
        Config config = fastConfig();
        config.ports.transfer = freeTcpPort();
        // announceSender sends a single beacon, so the peer must not expire while a test is still
        // making requests.
        config.timings.peerExpiry = 60s;
        return config;
    }

    // True only if the start-up task ended in time and both the transfer listener and the
    // discovery socket are there; the task's end alone does not tell. Polling with qWaitFor keeps
    // the event loop running and gives up after 5 seconds by default, where QCoro::waitFor has no
    // limit.
    bool start() {
        core.settings().setSavePath(saveFolder());
        const QCoro::Task<> started = core.transfers().initialize(core.selfDevice(core.deviceId()));
        return QTest::qWaitFor([&] { return started.isReady(); }) &&
               core.transfers().isListening() && core.discovery().hasSocket();
    }

    // No view draws here, so the first frame is reported by hand. The controller is attached to
    // this struct's registry, so it must go before the struct does; the tests see to that by
    // declaring it after the app.
    std::unique_ptr<HomeController> home() {
        auto controller = std::make_unique<HomeController>();
        controller->attach(registry);
        controller->firstFrameDrawn();
        return controller;
    }

    // A beacon of the device "alice-pc" from 127.0.0.1; true once discovery has heard it.
    bool announceSender() {
        DeviceInfo alice;
        alice.id = QStringLiteral("alice-pc");
        alice.name = QStringLiteral("Alice");
        alice.ip = QStringLiteral("127.0.0.1");
        alice.port = 45679;
        alice.platform = platformWord;
        QUdpSocket socket;
        socket.writeDatagram(QByteArrayLiteral("WENDRIFT:") + alice.toBeacon(),
                             QHostAddress::LocalHost, config.ports.discovery);
        return QTest::qWaitFor([&] { return discovery.peerFrom(alice.ip).has_value(); });
    }

    QString saveFolder() const { return dir.filePath(QStringLiteral("received")); }

    // Members are built in this order, whatever the constructor's list says, and destroyed in
    // reverse: the folder before the store inside it, the network, store and folders before the
    // core, and the core before the references into it and the registry. A member moved up could
    // use one that does not exist yet.
    QTemporaryDir dir;
    FakeNetwork network;
    std::shared_ptr<JsonPreferenceStore> store;
    SystemStandardFolders folders;
    CoreServices core;
    const Config &config = core.config();
    DiscoveryService &discovery = core.discovery();
    FileTransferService &transfers = core.transfers();
    ShareIntentService shareIntent;
    AppServices registry;
};

} // namespace

class TestDevicesSection : public QObject {
    Q_OBJECT

private slots:
    // What another process stores shows up: new devices as new rows, a changed policy in its
    // row without a reset, so the row's controls keep the focus.
    void listFollowsTheFile() {
        ServicesFixture fixture;
        // A second store on the fixture's file plays the other process: nothing links it to the
        // section but the file.
        JsonPreferenceStore otherStore(fixture.dir.filePath(QStringLiteral("preferences.json")));
        DevicePolicies other(otherStore);
        other.setPolicy(
            QStringLiteral("a"), ReceivePolicy::acceptAutomatically,
            heard(QStringLiteral("a"), QStringLiteral("Ada"), QStringLiteral("10.0.0.1"), 5));
        DevicesController section;
        section.attach(fixture.registry);
        KnownDeviceListModel *devices = section.devices();
        QAbstractItemModelTester tester(devices,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(column(*devices, KnownDeviceListModel::NameRole), QStringList{"Ada"});
        QCOMPARE(column(*devices, KnownDeviceListModel::CodeRole),
                 QStringList{deviceCode(QStringLiteral("10.0.0.1"))});
        QVERIFY(
            column(*devices, KnownDeviceListModel::LastSeenRole).first().startsWith("Last seen "));

        // Created only once Ada's row is there, so it counts the second device alone.
        QSignalSpy counts(devices, &KnownDeviceListModel::countChanged);
        other.setPolicy(
            QStringLiteral("b"), ReceivePolicy::block,
            heard(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("10.0.0.2"), 1));
        QTRY_COMPARE(devices->count(), 2);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(column(*devices, KnownDeviceListModel::NameRole), (QStringList{"Bo", "Ada"}));
        QCOMPARE(column(*devices, KnownDeviceListModel::PolicyRole),
                 (QStringList{QString::number(int(ReceivePolicy::block)),
                              QString::number(int(ReceivePolicy::acceptAutomatically))}));

        QSignalSpy resets(devices, &QAbstractItemModel::modelReset);
        QSignalSpy changes(devices, &QAbstractItemModel::dataChanged);
        // No device details are passed this time. Ada is in row 1, since Bo came in above her.
        other.setPolicy(QStringLiteral("a"), ReceivePolicy::ask);
        QTRY_COMPARE(devices->index(1, 0).data(KnownDeviceListModel::PolicyRole).toInt(),
                     int(ReceivePolicy::ask));
        QVERIFY(!changes.isEmpty());
        QCOMPARE(resets.size(), 0);
    }

    // The section's changes are stored for every process and said; a device set by id
    // alone still has a name to show.
    void changesAreStoredAndSaid() {
        ServicesFixture fixture;
        DevicePolicies &policies = fixture.core.devicePolicies();
        policies.setPolicy(
            QStringLiteral("a"), ReceivePolicy::ask,
            heard(QStringLiteral("a"), QStringLiteral("Ada"), QStringLiteral("10.0.0.1"), 5));
        policies.setPolicy(QStringLiteral("bare"), ReceivePolicy::ask);
        DevicesController section;
        section.attach(fixture.registry);
        QSignalSpy said(fixture.registry.announcer(), &Announcer::said);
        // Opens the file afresh on each call, so the answer comes from what was written and not
        // from the memory of the fixture's store.
        const auto storedPolicy = [&](const QString &id) {
            JsonPreferenceStore reread(fixture.dir.filePath(QStringLiteral("preferences.json")));
            return DevicePolicies(reread).policyOf(id);
        };

        section.setPolicy(QStringLiteral("a"), int(ReceivePolicy::block));
        QCOMPARE(storedPolicy(QStringLiteral("a")), ReceivePolicy::block);
        // Neither the policy already set nor 7, a number the section does not take for a policy,
        // changes anything or is announced: the six calls in this test, counting the second
        // forget, leave only three texts.
        section.setPolicy(QStringLiteral("a"), int(ReceivePolicy::block));
        section.setPolicy(QStringLiteral("a"), 7);
        QCOMPARE(storedPolicy(QStringLiteral("a")), ReceivePolicy::block);
        section.setPolicy(QStringLiteral("bare"), int(ReceivePolicy::acceptAutomatically));
        QCOMPARE(storedPolicy(QStringLiteral("bare")), ReceivePolicy::acceptAutomatically);
        QCOMPARE(section.devices()->index(1, 0).data(KnownDeviceListModel::NameRole).toString(),
                 QStringLiteral("Unnamed device"));

        section.forget(QStringLiteral("a"));
        QCOMPARE(section.devices()->count(), 1);
        QVERIFY(!policies.device(QStringLiteral("a")));
        section.forget(QStringLiteral("a"));

        QStringList texts;
        for (const QList<QVariant> &text : std::as_const(said))
            texts.append(text.at(0).toString());
        QCOMPARE(texts, (QStringList{"Ada is blocked",
                                     "Requests from Unnamed device will be accepted automatically",
                                     "Ada forgotten"}));
    }

    // The policy of the sender's device answers without a dialog: a blocked device hears no at
    // once and no request is raised; a trusted one is accepted and its receive screen opens,
    // unless the request is over the limit. A sender with no beacon is asked about.
    void devicePolicyAnswers_data() {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<bool>("beacon");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("decision"); // -1: the dialog asks
        // The request is for one file of 3 bytes, so a limit of 100 covers it and a limit of 2
        // does not. A decision of 1 is a yes and 0 a no, as the sender reads them.
        QTest::addRow("blocked") << "block" << true << qint64(100) << 0;
        QTest::addRow("trusted") << "accept" << true << qint64(100) << 1;
        QTest::addRow("trusted, over the limit") << "accept" << true << qint64(2) << -1;
        QTest::addRow("trusted, but no beacon from the address")
            << "accept" << false << qint64(100) << -1;
        QTest::addRow("asked") << "ask" << true << qint64(100) << -1;
    }

    void devicePolicyAnswers() {
        QFETCH(QString, policy);
        QFETCH(bool, beacon);
        QFETCH(qint64, limit);
        QFETCH(int, decision);
        LoopbackApp app;
        QVERIFY(app.start());
        auto home = app.home();
        if (beacon)
            QVERIFY(app.announceSender());
        DevicePolicies &policies = app.core.devicePolicies();
        policies.setAutoAcceptLimit(limit);
        policies.setPolicy(QStringLiteral("alice-pc"), *policyOfWord(policy));
        QSignalSpy raised(&app.transfers, &FileTransferService::incomingRequest);
        QSignalSpy screens(home.get(), &HomeController::receiveScreenRequested);
        QSignalSpy said(app.registry.announcer(), &Announcer::said);

        ScriptedSender sender(app.config.ports.transfer);
        QVERIFY(sender.request(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 3}}));

        // The dialog knows the device just when a beacon was heard, also when a trusted device is
        // asked about only because of the limit. Declining gives the sender its answer, so no
        // request is left open when the app shuts down.
        if (decision < 0) {
            QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);
            QCOMPARE(home->acceptDialog()->deviceKnown(), beacon);
            home->acceptDialog()->decline();
            QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), 0, patience);
            return;
        }
        // Waits for the answer on the sender's side first; only then does a missing dialog mean
        // something, as before that it might still be on its way.
        QTRY_COMPARE_WITH_TIMEOUT(sender.decision(), decision, patience);
        QVERIFY(!home->acceptDialog());
        // A blocked request leaves no trace in the app: no signal, no transfer and no
        // announcement. The texts are searched for the sender's name, so unrelated announcements
        // do no harm.
        if (decision == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
            QVERIFY(raised.isEmpty());
            QVERIFY(app.transfers.transfers().isEmpty());
            for (const QList<QVariant> &text : std::as_const(said))
                QVERIFY2(!text.at(0).toString().contains(QStringLiteral("Alice")),
                         qPrintable(text.at(0).toString()));
            return;
        }
        QCOMPARE(raised.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(screens.size(), 1, patience);
        QCOMPARE(screens.first().at(0).toString(), QStringLiteral("Alice"));
        QVERIFY(std::any_of(said.cbegin(), said.cend(), [](const QList<QVariant> &text) {
            return text.at(0).toString() ==
                   QStringLiteral("Receiving 1 file from Alice, a trusted device");
        }));
        // Exactly the 3 bytes the request declared, so the transfer is complete and the file can
        // be looked for once the connection has closed.
        sender.send("abc");
        QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed(), patience);
        QVERIFY(QFile::exists(QDir(app.saveFolder()).filePath(QStringLiteral("a.txt"))));
    }

    // "Always accept from this device" and "Block this device" answer this request and keep
    // the policy for the device, which answers its next request without the dialog.
    void dialogKeepsThePolicy_data() {
        QTest::addColumn<bool>("always");
        QTest::addColumn<int>("decision");
        QTest::addRow("always accept") << true << 1;
        QTest::addRow("block") << false << 0;
    }

    void dialogKeepsThePolicy() {
        QFETCH(bool, always);
        QFETCH(int, decision);
        LoopbackApp app;
        QVERIFY(app.start());
        auto home = app.home();
        QVERIFY(app.announceSender());
        ScriptedSender first(app.config.ports.transfer);
        QVERIFY(first.request(QStringLiteral("Alice"), {{QStringLiteral("a.txt"), 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(home->acceptDialog(), patience);
        QVERIFY(home->acceptDialog()->deviceKnown());

        if (always)
            home->acceptDialog()->alwaysAccept();
        else
            home->acceptDialog()->blockDevice();

        QTRY_COMPARE_WITH_TIMEOUT(first.decision(), decision, patience);
        // Kept under the beacon's id, not under the name "Alice" from the request.
        QCOMPARE(app.core.devicePolicies().policyOf(QStringLiteral("alice-pc")),
                 always ? ReceivePolicy::acceptAutomatically : ReceivePolicy::block);
        // A fresh store reads the file itself: one entry, so keeping the policy did not list the
        // device twice.
        QCOMPARE(JsonPreferenceStore(app.dir.filePath(QStringLiteral("preferences.json")))
                     .textList(PreferenceKeys::knownDevices)
                     ->size(),
                 1);
        // Runs in both rows. The first connection has to be over and the dialog gone before the
        // next request, or the last check on the dialog could see the old one.
        first.send("abc");
        QTRY_VERIFY_WITH_TIMEOUT(first.isClosed(), patience);
        QTRY_VERIFY_WITH_TIMEOUT(!home->isAcceptDialogOpen(), patience);

        // No second beacon is sent: the device is still known from the first, and the stored
        // policy now decides about another file.
        ScriptedSender next(app.config.ports.transfer);
        QVERIFY(next.request(QStringLiteral("Alice"), {{QStringLiteral("b.txt"), 3}}));
        QTRY_COMPARE_WITH_TIMEOUT(next.decision(), decision, patience);
        QVERIFY(!home->acceptDialog());
        next.send("abc");
        QTRY_VERIFY_WITH_TIMEOUT(next.isClosed(), patience);
    }

    // The limit shows as the largest choice not above the stored size; a choice is stored.
    void limitChoice_data() {
        QTest::addColumn<QString>("stored"); // empty: none stored
        QTest::addColumn<int>("index");
        QTest::addRow("the default, 1 GB") << "" << 2;
        // The choices count in units of 1024: 500 * 1024 * 1024 = 524,288,000 bytes is exactly the
        // second choice, index 1. 3 GB lies between 1 GB at index 2 and 5 GB at index 3, so it
        // shows as 2. 5 bytes are below even 100 MB, where the first choice is shown, and a text
        // that is no number falls back to the default.
        QTest::addRow("a choice") << QString::number(500LL * 1024 * 1024) << 1;
        QTest::addRow("between two choices") << QString::number(3LL * 1024 * 1024 * 1024) << 2;
        QTest::addRow("below the smallest") << "5" << 0;
        QTest::addRow("not a number") << "much" << 2;
    }

    void limitChoice() {
        QFETCH(QString, stored);
        QFETCH(int, index);
        ServicesFixture fixture;
        if (!stored.isEmpty())
            fixture.store->setText(PreferenceKeys::autoAcceptLimit, stored);
        DevicesController section;
        section.attach(fixture.registry);
        QCOMPARE(section.limitChoices(),
                 (QStringList{"100.00 MB", "500.00 MB", "1.00 GB", "5.00 GB", "20.00 GB"}));
        QCOMPARE(section.limitIndex(), index);

        QSignalSpy changed(&section, &DevicesController::limitChanged);
        QSignalSpy said(fixture.registry.announcer(), &Announcer::said);
        // No row starts at 4, so this is always a change, signalled once. The size stored is 20 *
        // 1024 * 1024 * 1024 = 21,474,836,480 bytes, more than 32 bits can hold.
        section.setLimitIndex(4);
        QCOMPARE(section.limitIndex(), 4);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(fixture.core.devicePolicies().autoAcceptLimit(), 20LL * 1024 * 1024 * 1024);
        QCOMPARE(said.first().at(0).toString(),
                 QStringLiteral("Trusted devices are accepted automatically up to 20.00 GB"));
        // The indexes run from 0 to 4, so 9 is ignored and the choice stays.
        section.setLimitIndex(9);
        QCOMPARE(section.limitIndex(), 4);
    }
};

QTEST_GUILESS_MAIN(TestDevicesSection)
#include "tst_devices_section.moc"
