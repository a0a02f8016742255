// The settings screen's controller: the theme, the save folder as shown and chosen, the
// device name, the address and port, and restarting discovery with its outcomes. Discovery
// runs for real on loopback; its restart fails for real, on a port another socket holds or
// on a network the test has taken away.
#include "../core/discovery_fixture.h"

#include "controllers/app_services.h"
#include "controllers/settings_controller.h"
#include "core_services.h"
#include "files/share_intent_service.h"
#include "platform/json_preference_store.h"
#include "platform/launchers.h"
#include "platform/pickers.h"
#include "support/recording_opener.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>

using namespace wendrift;
using namespace wendrift::test;

namespace {

const QString selfIp = QStringLiteral("127.0.0.2");
const QString restarted =
    QStringLiteral("Discovery restarted successfully|Searching for nearby devices on your "
                   "current network.|ok|3000|");
const QString couldNotRestart =
    QStringLiteral("Couldn't restart network discovery|Check network permissions and try "
                   "again.|danger|0|Retry");
const QString noNetwork =
    QStringLiteral("No network connection|Connect to a Wi-Fi network and try again.|danger|4000|");

// Downloads in the test's folder; no documents folder.
class TestFolders : public StandardFolders {
public:
    explicit TestFolders(QString downloads) : m_downloads(std::move(downloads)) {}
    std::optional<QString> downloads() override { return m_downloads; }
    std::optional<QString> documents() override { return std::nullopt; }

private:
    QString m_downloads;
};

// A folder dialog that stays open until the test closes it with an answer.
class ScriptedFolderPicker : public QObject, public FolderPicker {
    Q_OBJECT

public:
    QCoro::Task<std::optional<QString>> pickFolder(const QString &) override {
        ++openings;
        co_await qCoro(this, &ScriptedFolderPicker::closed);
        std::optional<QString> answer = m_answer;
        co_return answer;
    }

    void close(std::optional<QString> answer) {
        m_answer = std::move(answer);
        emit closed();
    }

    int openings = 0;

signals:
    void closed();

private:
    std::optional<QString> m_answer;
};

// The app's services around a discovery service on loopback, where this device is
// 127.0.0.2, with a folder dialog and an opener of the test.
struct SettingsServices {
    SettingsServices()
        : network(loopbackNetwork(selfIp)), store(std::make_shared<JsonPreferenceStore>(
                                                dir.filePath(QStringLiteral("preferences.json")))),
          folders(dir.filePath(QStringLiteral("Downloads"))),
          core(*store, folders, network.resolver(), shortConfig()),
          registry(
              core, shareIntent,
              PlatformServices{.preferences = store, .folderPicker = picker, .opener = opener}) {}
    ~SettingsServices() { QCoro::waitFor(core.shutdown()); }

    static Config shortConfig() {
        Config config = fastConfig();
        config.ports.transfer = 45811;
        // Long against a test's checks, so that no scan ends while they run.
        config.timings.scanWindow = 10s;
        return config;
    }

    bool start() {
        const auto started = follow(
            discovery.start(device(QStringLiteral("5e1f000000000001"), QStringLiteral("Self"))));
        return started->done && !started->error && discovery.hasSocket();
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    FakeNetwork network;
    std::shared_ptr<JsonPreferenceStore> store;
    TestFolders folders;
    CoreServices core;
    const Config &config = core.config();
    SettingsService &settings = core.settings();
    DiscoveryService &discovery = core.discovery();
    ShareIntentService shareIntent;
    std::shared_ptr<ScriptedFolderPicker> picker = std::make_shared<ScriptedFolderPicker>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    AppServices registry;
};

std::unique_ptr<SettingsController> screenOver(SettingsServices &services,
                                               bool fromTroubleshooting = false,
                                               const QString &name = QStringLiteral("Opener")) {
    auto screen = std::make_unique<SettingsController>();
    screen->setIp(QStringLiteral("192.168.9.9"));
    screen->setName(name);
    screen->setFromTroubleshooting(fromTroubleshooting);
    screen->attach(services.registry);
    return screen;
}

// What the screen asked for and what discovery announced, in order: "title|detail|ok or
// danger|ms|action" for a snack bar, "close", and "discovery:<state>" for every change.
class Trail : public QObject {
public:
    Trail(SettingsController &screen, DiscoveryService &discovery) {
        connect(
            &screen, &SettingsController::snackBarRequested, this,
            [this](const QString &title, const QString &detail, bool failure, int ms, bool retry) {
                events.append(QStringList{
                    title, detail, failure ? QStringLiteral("danger") : QStringLiteral("ok"),
                    QString::number(ms), retry ? QStringLiteral("Retry") : QString()}
                                  .join(QLatin1Char('|')));
            });
        connect(&screen, &SettingsController::closeRequested, this,
                [this] { events.append(QStringLiteral("close")); });
        connect(&discovery, &DiscoveryService::changed, this, [this, &discovery] {
            events.append(QStringLiteral("discovery:") + toString(discovery.state()));
        });
    }

    // The events from the first snack bar on.
    QStringList fromSnackBar() const {
        const auto first = std::find_if(events.begin(), events.end(), [](const QString &event) {
            return event.contains(QLatin1Char('|'));
        });
        return QStringList(first, events.end());
    }

    QStringList events;
};

void makeFile(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a file, not a folder");
}

} // namespace

class TestSettingsScreen : public LoggedTest {
    Q_OBJECT

private slots:
    void shortenPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::addRow("four parts") << "/Users/me/Downloads/Wendrift"
                                    << "…/Downloads/Wendrift";
        QTest::addRow("three parts, kept") << "/Users/me"
                                           << "/Users/me";
        QTest::addRow("backslashes") << "C:\\Users\\me\\Downloads"
                                     << "…/me/Downloads";
        QTest::addRow("trailing slash") << "/a/b/"
                                        << "…/b/";
        QTest::addRow("short, backslashes kept") << "C:\\Users\\me"
                                                 << "C:\\Users\\me";
        QTest::addRow("relative, three parts") << "a/b/c"
                                               << "a/b/c";
        QTest::addRow("network share") << "\\\\server\\share\\incoming"
                                       << "…/share/incoming";
        QTest::addRow("empty") << ""
                               << "";
    }

    void shortenPath() {
        QFETCH(QString, path);
        QTEST(wendrift::shortenPath(path), "shown");
    }

    // A tap on a tile sets that mode and stores it, even when it is already in force, and
    // says the theme now in force.
    void themeTiles_data() {
        QTest::addColumn<bool>("startDark");
        QTest::addColumn<bool>("tapDark");
        QTest::addRow("dark to light") << true << false;
        QTest::addRow("light to dark") << false << true;
        QTest::addRow("dark again") << true << true;
    }

    void themeTiles() {
        QFETCH(bool, startDark);
        QFETCH(bool, tapDark);
        SettingsServices services;
        services.store->setText(PreferenceKeys::themeMode,
                                startDark ? QStringLiteral("dark") : QStringLiteral("light"));
        services.settings.load();
        auto screen = screenOver(services);
        QCOMPARE(screen->isDark(), startDark);
        QSignalSpy changed(screen.get(), &SettingsController::changed);
        QSignalSpy said(services.registry.announcer(), &Announcer::said);

        screen->selectTheme(tapDark);

        QCOMPARE(screen->isDark(), tapDark);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.first().first().toString(),
                 tapDark ? QStringLiteral("Dark theme") : QStringLiteral("Light theme"));
        QCOMPARE(JsonPreferenceStore(services.path(QStringLiteral("preferences.json")))
                     .text(PreferenceKeys::themeMode),
                 tapDark ? QStringLiteral("dark") : QStringLiteral("light"));
    }

    // The location line and the reset button follow the settings: the default while it is
    // not known, then resolved, a chosen folder, and the default again after a reset.
    void locationFollowsTheSettings() {
        SettingsServices services;
        // A screen without the services knows no folder yet.
        QCOMPARE(SettingsController().locationText(), QStringLiteral("Default downloads folder"));
        auto screen = screenOver(services);
        QVERIFY(!screen->hasCustomSavePath());

        QSignalSpy changed(screen.get(), &SettingsController::changed);
        services.settings.load();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(
            screen->locationText(),
            QStringLiteral("Default (…/%1/Downloads)").arg(QDir(services.dir.path()).dirName()));
        QVERIFY(!screen->hasCustomSavePath());

        services.settings.setSavePath(services.path(QStringLiteral("chosen/inbox")));
        QCOMPARE(screen->locationText(), QStringLiteral("…/chosen/inbox"));
        QVERIFY(screen->hasCustomSavePath());

        screen->resetLocation();
        QVERIFY(!screen->hasCustomSavePath());
        QVERIFY(!services.store->contains(PreferenceKeys::savePath));
        QVERIFY(screen->locationText().startsWith(QStringLiteral("Default (")));
    }

    // "Change Location" opens one dialog at a time; a folder picked becomes the chosen one,
    // a cancel changes nothing, and an answer after the screen closed is dropped.
    void changeLocation_data() {
        QTest::addColumn<QString>("answer"); // empty: cancelled
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<QString>("stored"); // empty: none
        QTest::addRow("folder picked") << "picked" << false << "picked";
        QTest::addRow("cancelled") << "" << false << "";
        QTest::addRow("screen closed meanwhile") << "picked" << true << "";
    }

    void changeLocation() {
        QFETCH(QString, answer);
        QFETCH(bool, closeFirst);
        QFETCH(QString, stored);
        SettingsServices services;
        services.settings.load();
        auto screen = screenOver(services);

        screen->changeLocation();
        screen->changeLocation();
        QCOMPARE(services.picker->openings, 1);
        if (closeFirst)
            screen.reset();
        services.picker->close(answer.isEmpty() ? std::nullopt
                                                : std::optional(services.path(answer)));
        // The waiting side resumes from the event loop.
        QTest::qWait(50);

        const std::optional<QString> expected =
            stored.isEmpty() ? std::nullopt : std::optional(services.path(stored));
        QCOMPARE(services.settings.customSavePath(), expected);
        QCOMPARE(services.store->text(PreferenceKeys::savePath), expected);
        if (!screen)
            return;
        QCOMPARE(screen->hasCustomSavePath(), !stored.isEmpty());
        screen->changeLocation();
        QCOMPARE(services.picker->openings, 2);
        services.picker->close(std::nullopt);
        QTest::qWait(50);
    }

    // A folder received files cannot go into is told under the location, and revealing
    // shows the folder files go into, made when it is missing and can be.
    void folderThatCannotBeUsed_data() {
        QTest::addColumn<QString>("custom"); // relative; empty: the default
        QTest::addColumn<bool>("usable");
        QTest::addRow("default") << "" << true;
        QTest::addRow("chosen, missing") << "new/inbox" << true;
        QTest::addRow("chosen, under a file") << "blocker/inbox" << false;
        QTest::addRow("chosen, a file") << "blocker" << false;
    }

    void folderThatCannotBeUsed() {
        QFETCH(QString, custom);
        QFETCH(bool, usable);
        SettingsServices services;
        makeFile(services.path(QStringLiteral("blocker")));
        services.settings.load();
        if (!custom.isEmpty())
            services.settings.setSavePath(services.path(custom));
        auto screen = screenOver(services);

        QCOMPARE(screen->saveFolderProblem().isEmpty(), usable);
        if (!usable)
            QCOMPARE(
                screen->saveFolderProblem(),
                QStringLiteral("Files cannot be saved in this folder. Choose another location."));

        screen->revealSaveFolder();
        const QString folder =
            custom.isEmpty() ? services.path(QStringLiteral("Downloads")) : services.path(custom);
        QCOMPARE(services.opener->opened, QStringList{folder});
        QCOMPARE(QFileInfo(folder).isDir(), usable);

        // Choosing the default again takes the warning away.
        screen->resetLocation();
        QCOMPARE(screen->saveFolderProblem(), QString());
    }

    // The field starts with the user's name, else the generated one, else the opener's; a
    // save stores it trimmed, a blank one brings the generated name back, and the field
    // keeps the text as typed. The save is said, and so is the name a blank one gave back.
    void deviceName_data() {
        QTest::addColumn<QString>("custom");  // stored before the screen opens
        QTest::addColumn<QString>("funName"); // likewise
        QTest::addColumn<QString>("draft");   // the field's first text
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // under "Device Name" after the save
        QTest::addColumn<QString>("stored"); // empty: no custom name stored
        QTest::addColumn<QString>("said");

        QTest::addRow("renamed") << "Desk"
                                 << "Bakugo"
                                 << "Desk"
                                 << "Kitchen PC"
                                 << "Kitchen PC"
                                 << "Kitchen PC"
                                 << "Device name saved";
        QTest::addRow("trimmed") << ""
                                 << "Bakugo"
                                 << "Bakugo"
                                 << "  Bob \t"
                                 << "Bob"
                                 << "Bob"
                                 << "Device name saved";
        QTest::addRow("emptied") << "Desk"
                                 << "Bakugo"
                                 << "Desk"
                                 << ""
                                 << "Bakugo"
                                 << ""
                                 << "No name given: the device is named Bakugo again";
        QTest::addRow("blank") << "Desk"
                               << "Bakugo"
                               << "Desk"
                               << "   "
                               << "Bakugo"
                               << ""
                               << "No name given: the device is named Bakugo again";
        QTest::addRow("nothing stored") << ""
                                        << ""
                                        << "Opener"
                                        << "Lab"
                                        << "Lab"
                                        << "Lab"
                                        << "Device name saved";
    }

    void deviceName() {
        QFETCH(QString, custom);
        QFETCH(QString, funName);
        QFETCH(QString, draft);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        SettingsServices services;
        if (!custom.isEmpty())
            services.store->setText(PreferenceKeys::deviceName, custom);
        // Empty stands for none, over the name the services generated.
        services.store->setText(PreferenceKeys::deviceFunName, funName);
        services.settings.load();
        auto screen = screenOver(services);
        QCOMPARE(screen->nameDraft(), draft);
        QVERIFY(!screen->editingName());

        screen->editName();
        QVERIFY(screen->editingName());
        screen->setNameDraft(typed);
        QSignalSpy said(services.registry.announcer(), &Announcer::said);
        screen->saveName();

        QVERIFY(!screen->editingName());
        QTEST(screen->deviceName(), "shown");
        QCOMPARE(services.store->text(PreferenceKeys::deviceName),
                 stored.isEmpty() ? std::nullopt : std::optional(stored));
        QCOMPARE(screen->nameDraft(), typed);
        QCOMPARE(said.count(), 1);
        QTEST(said.first().first().toString(), "said");
    }

    // The address is discovery's once it has a record of this device, else the opener's;
    // the port is the transfer port.
    void addressAndNetwork() {
        SettingsServices services;
        auto screen = screenOver(services);
        QCOMPARE(screen->shownIp(), QStringLiteral("192.168.9.9"));
        QCOMPARE(screen->port(), QStringLiteral("45811"));
        QVERIFY(!screen->networkUsable());
        QCOMPARE(screen->networkStatus(), QStringLiteral("No Connection"));

        QVERIFY(services.start());
        QCOMPARE(screen->shownIp(), selfIp);
        QVERIFY(screen->networkUsable());
        QCOMPARE(screen->networkStatus(), QStringLiteral("Active (127.0.0.2)"));
    }

    // How a restart ended is told by one snack bar. From the troubleshooting dialog, one that
    // worked closes the screen and then refreshes discovery; nothing follows otherwise. A
    // failure on a usable network offers "Retry", which restarts again.
    void restartOutcomes_data() {
        QTest::addColumn<QString>("fault"); // "", "port held" or "no network"
        QTest::addColumn<bool>("fromTroubleshooting");
        QTest::addColumn<QStringList>("events");
        const QString refreshed = QStringLiteral("discovery:DiscoveryState.scanning");

        QTest::addRow("restarted, opened from home") << "" << false << QStringList{restarted};
        QTest::addRow("restarted, opened from troubleshooting")
            << "" << true << QStringList{restarted, "close", refreshed};
        QTest::addRow("port held") << "port held" << false << QStringList{couldNotRestart};
        QTest::addRow("port held, from troubleshooting")
            << "port held" << true << QStringList{couldNotRestart};
        QTest::addRow("no network") << "no network" << true << QStringList{noNetwork};
    }

    void restartOutcomes() {
        QFETCH(QString, fault);
        QFETCH(bool, fromTroubleshooting);
        QFETCH(QStringList, events);
        SettingsServices services;
        QVERIFY(services.start());
        auto screen = screenOver(services, fromTroubleshooting);
        Trail trail(*screen, services.discovery);
        QUdpSocket holder;
        if (fault == u"no network")
            services.network.set(NetworkState::empty());

        screen->restartDiscovery();
        QVERIFY(screen->isRestarting());
        // The service lets go of its port as its restart begins; another socket takes it.
        if (fault == u"port held")
            QVERIFY(holder.bind(QHostAddress::AnyIPv4, services.config.ports.discovery,
                                QUdpSocket::DontShareAddress));

        QTRY_VERIFY(!trail.fromSnackBar().isEmpty());
        QVERIFY(!screen->isRestarting());
        QCOMPARE(trail.fromSnackBar(), events);
        QCOMPARE(screen->networkUsable(), fault != u"no network");

        if (fault != u"port held")
            return;
        // "Retry" with the port free again.
        holder.close();
        trail.events.clear();
        screen->restartDiscovery();
        QTRY_VERIFY(!trail.fromSnackBar().isEmpty());
        QCOMPARE(trail.fromSnackBar().first(), restarted);
    }

    // A second press while a restart runs starts nothing: one restart, one message.
    void restartPressedTwice() {
        SettingsServices services;
        QVERIFY(services.start());
        auto screen = screenOver(services);
        Trail trail(*screen, services.discovery);

        screen->restartDiscovery();
        screen->restartDiscovery();

        QTRY_VERIFY(!trail.fromSnackBar().isEmpty());
        // Long enough for a second message to have come.
        QTest::qWait(int(services.config.timings.restartPause.count()) * 10);
        QCOMPARE(trail.fromSnackBar(), QStringList{restarted});
        QCOMPARE(trail.events.count(QStringLiteral("discovery:DiscoveryState.restarting")), 1);
    }

    // A screen closed while discovery restarts hears nothing more of it.
    void closedDuringRestart() {
        SettingsServices services;
        QVERIFY(services.start());
        auto screen = screenOver(services, true);
        screen->restartDiscovery();
        screen.reset();

        QTRY_VERIFY(!services.discovery.isRestarting());
        QCOMPARE(toString(services.discovery.state()), QStringLiteral("DiscoveryState.scanning"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
