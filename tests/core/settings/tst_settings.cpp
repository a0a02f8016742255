/*
 * Checks how settings are loaded, changed, stored and announced, how the folder for received files
 * is chosen, how a device gets its identity, and how shared files are handed over. Before each
 * test, init() makes a new temporary folder, derives m_file from it, resets m_folders and points
 * HOME inside; cleanup() then puts HOME back. Most tests seed a JsonPreferenceStore on m_file,
 * build a SettingsService over it and m_folders, call load(), and change something. They then
 * compare the values in memory with the file, read through persisted() or a second store. The
 * service works on the store it is given, so the store is declared first and destroyed last.
 */
#include "transfer_fixture.h"
#include "transfer_scripts.h"

#include "files/file_source.h"
#include "files/share_intent_service.h"
#include "identity/identity.h"
#include "platform/json_preference_store.h"
#include "platform/standard_folders.h"
#include "settings/settings_service.h"
#include "transfer/save_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// The platform's well-known folders. Test-made paths stand in for the user's real ones.
class FakeFolders : public StandardFolders {
public:
    // No value means that the platform reports no such folder. A path set here need not exist yet.
    std::optional<QString> downloadsPath;
    std::optional<QString> documentsPath;
    // One switch for both queries: they throw together or not at all.
    bool fails = false;

    std::optional<QString> downloads() override {
        // Checked before the path is looked at, so a path left set cannot be returned while the
        // query is meant to fail.
        if (fails)
            throw std::runtime_error("folder service unavailable");
        return downloadsPath;
    }
    std::optional<QString> documents() override {
        if (fails)
            throw std::runtime_error("folder service unavailable");
        return documentsPath;
    }
};

// What the preference file holds for a key right now, read as a restarted app would.
QVariant persisted(const QString &file, const QString &key) {
    // A new store on each call takes the answer from the file, not from what the store under test
    // holds in memory.
    const JsonPreferenceStore store(file);
    // The key may hold a flag or a text, so both are tried. The QVariant keeps the type, and a
    // comparison with an expected value also covers that.
    if (const auto flag = store.boolean(key))
        return *flag;
    if (const auto text = store.text(key))
        return *text;
    // An invalid QVariant stands for an absent key, the same convention as in the data tables
    // below.
    return {};
}

// The parent folder must exist, as QFile does not create it. A failed QVERIFY leaves only this
// helper: the failure is recorded, but the calling test runs on.
void makeFile(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // receiveIntoAnUnusableFolderFails() compares these exact bytes to show that the file was left
    // alone.
    file.write("a file, not a folder");
}

using Operation = std::function<void(SettingsService &)>;

} // namespace

// Makes the types usable in addColumn and QFETCH. The macro has to stand outside any namespace, so
// it follows the unnamed one that holds Operation.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(wendrift::ThemeMode)

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function, once
    // more for every row of a data table.
    void initTestCase();
    void init();
    void cleanup();

    void defaultsBeforeLoad();
    void loadReadsEveryKey();
    // A slot ending in _data is not run as a test. It fills the table for the slot of the same
    // name without the ending.
    void themeModeLoad_data();
    void themeModeLoad();
    void notifyAndWriteOrder_data();
    void notifyAndWriteOrder();
    void setDeviceName_data();
    void setDeviceName();
    void settingsSurviveARestart();
    void settingsChangedElsewhereAreTakenOver();
    void corruptFileDoesNotStopTheLoad();

    void customSavePathIsCreated();
    void chosenFolderIsNeverSwapped_data();
    void chosenFolderIsNeverSwapped();
    void receiveIntoAnUnusableFolderFails();
    void resetSavePathReturnsToTheDefault();
    void defaultFolder_data();
    void defaultFolder();

    void ensureStoredIdentity_data();
    void ensureStoredIdentity();

    void consumePendingFiles();

private:
    // Only builds the path inside the current test's folder; nothing is created.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    QByteArray m_home;
    // Replaced in init(). The assignment deletes the previous QTemporaryDir, and with it the
    // folder and what the previous test left there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Its folder "config" does not exist after init(). A store creates it when it writes, but a
    // test that writes the file by hand must make it first.
    QString m_file;
    FakeFolders m_folders;
};

void TestSettings::initTestCase() {
    // Has to be read here, before the first init() overwrites the variable.
    m_home = qgetenv("HOME");
}

void TestSettings::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_file = path(QStringLiteral("config/preferences.json"));
    // One TestSettings object serves all tests and rows, so a switch or path set by the previous
    // one would otherwise carry over.
    m_folders = FakeFolders();
    m_folders.downloadsPath = path(QStringLiteral("Downloads"));
    m_folders.documentsPath = path(QStringLiteral("Documents"));
    // The default folder may be looked up under HOME and is created when resolved. This keeps such
    // folders out of the real home of whoever runs the tests.
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
}

void TestSettings::cleanup() {
    // Also runs after a failed test, so a row of defaultFolder() that unsets HOME has no effect
    // beyond itself.
    qputenv("HOME", m_home);
}

void TestSettings::defaultsBeforeLoad() {
    JsonPreferenceStore store(m_file);
    // Stored only to be ignored: the theme must still be dark below, which shows that the
    // constructor does not read the store and that load() does.
    store.setText(PreferenceKeys::themeMode, QStringLiteral("light"));
    const SettingsService settings(store, m_folders);
    QCOMPARE(settings.themeMode(), ThemeMode::dark);
    QCOMPARE(settings.customSavePath(), std::nullopt);
    QCOMPARE(settings.defaultSavePath(), std::nullopt);
    QCOMPARE(settings.customDeviceName(), QString());
    QCOMPARE(settings.funName(), QString());
    QCOMPARE(settings.deviceName(), QString());
    QVERIFY(!settings.onboardingSeen());
    QVERIFY(!settings.keepReceiving());
}

void TestSettings::loadReadsEveryKey() {
    JsonPreferenceStore store(m_file);
    store.setText(PreferenceKeys::themeMode, QStringLiteral("light"));
    store.setText(PreferenceKeys::savePath, path(QStringLiteral("chosen")));
    store.setText(PreferenceKeys::deviceName, QStringLiteral("Kitchen PC"));
    store.setText(PreferenceKeys::deviceFunName, QStringLiteral("Thor"));
    store.setBoolean(PreferenceKeys::onboardingSeen, true);
    store.setBoolean(PreferenceKeys::keepReceiving, true);

    SettingsService settings(store, m_folders);
    // Created before load(), or the signal that load() sends would be missed.
    QSignalSpy changed(&settings, &SettingsService::changed);
    settings.load();

    // One signal for the whole load, not one for each of the six keys.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings.themeMode(), ThemeMode::light);
    QCOMPARE(settings.customSavePath(), std::optional<QString>(path(QStringLiteral("chosen"))));
    QCOMPARE(settings.customDeviceName(), QStringLiteral("Kitchen PC"));
    QCOMPARE(settings.funName(), QStringLiteral("Thor"));
    QCOMPARE(settings.deviceName(), QStringLiteral("Kitchen PC"));
    QVERIFY(settings.onboardingSeen());
    QVERIFY(settings.keepReceiving());
    // load() also resolves the default folder. It is created on the way, as the next check shows,
    // though the custom folder is the one in use.
    QCOMPARE(settings.defaultSavePath(), m_folders.downloadsPath);
    QVERIFY(QFileInfo(*m_folders.downloadsPath).isDir());

    // Without a custom name the generated one is used.
    store.remove(PreferenceKeys::deviceName);
    // A repeated load must drop the name held from the first one, not just fill in the keys it
    // finds.
    settings.load();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(settings.deviceName(), QStringLiteral("Thor"));
}

// Only the exact text "light" gives the light theme. Other case, a trailing blank, an unknown
// word, a flag or no value at all gives dark.
void TestSettings::themeModeLoad_data() {
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<ThemeMode>("mode");

    QTest::addRow("light") << QVariant("light") << ThemeMode::light;
    QTest::addRow("dark") << QVariant("dark") << ThemeMode::dark;
    QTest::addRow("system") << QVariant("system") << ThemeMode::dark;
    QTest::addRow("Light, capitalised") << QVariant("Light") << ThemeMode::dark;
    QTest::addRow("light with blank") << QVariant("light ") << ThemeMode::dark;
    QTest::addRow("empty") << QVariant("") << ThemeMode::dark;
    QTest::addRow("not a text") << QVariant(true) << ThemeMode::dark;
    QTest::addRow("absent") << QVariant() << ThemeMode::dark;
}

void TestSettings::themeModeLoad() {
    QFETCH(QVariant, stored);
    QFETCH(ThemeMode, mode);

    JsonPreferenceStore store(m_file);
    SettingsService settings(store, m_folders);
    // Start from the other mode, so a load that keeps the old field shows.
    settings.setThemeMode(mode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light);
    // The type of the column value picks the setter. An absent value needs a real remove, because
    // setThemeMode() has just written the key. In the row "absent" the mode starts as light, the
    // key goes, and load() must come back to dark.
    if (stored.typeId() == QMetaType::Bool)
        store.setBoolean(PreferenceKeys::themeMode, stored.toBool());
    else if (stored.isValid())
        store.setText(PreferenceKeys::themeMode, stored.toString());
    else
        store.remove(PreferenceKeys::themeMode);

    settings.load();
    QCOMPARE(settings.themeMode(), mode);
}

// Fixes the order of writing and notifying for each change. Listeners that read the file
// themselves depend on it: on a change of the save path they still find the old value there.
void TestSettings::notifyAndWriteOrder_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("before"); // invalid: absent
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<bool>("writtenBeforeNotify");

    QTest::addRow("setDeviceName writes, then notifies")
        << Operation([](SettingsService &s) { s.setDeviceName(QStringLiteral(" Alice ")); })
        << PreferenceKeys::deviceName << QVariant() << QVariant("Alice") << true;
    // The blanks are trimmed to nothing, and then the key is removed instead of being stored as an
    // empty text.
    QTest::addRow("setDeviceName of blanks removes, then notifies")
        << Operation([](SettingsService &s) { s.setDeviceName(QStringLiteral("  \t ")); })
        << PreferenceKeys::deviceName << QVariant("Alice") << QVariant() << true;
    QTest::addRow("setThemeMode writes, then notifies")
        << Operation([](SettingsService &s) { s.setThemeMode(ThemeMode::light); })
        << PreferenceKeys::themeMode << QVariant("dark") << QVariant("light") << true;
    QTest::addRow("markOnboardingSeen writes, then notifies")
        << Operation([](SettingsService &s) { s.markOnboardingSeen(); })
        << PreferenceKeys::onboardingSeen << QVariant() << QVariant(true) << true;
    QTest::addRow("setKeepReceiving writes, then notifies")
        << Operation([](SettingsService &s) { s.setKeepReceiving(true); })
        << PreferenceKeys::keepReceiving << QVariant() << QVariant(true) << true;
    // The path is only stored and compared. setSavePath() creates no folder, so nothing appears
    // under /data.
    QTest::addRow("setSavePath notifies, then writes")
        << Operation([](SettingsService &s) { s.setSavePath(QStringLiteral("/data/incoming")); })
        << PreferenceKeys::savePath << QVariant("/data/old") << QVariant("/data/incoming") << false;
    QTest::addRow("resetSavePath notifies, then removes")
        << Operation([](SettingsService &s) { s.resetSavePath(); }) << PreferenceKeys::savePath
        << QVariant("/data/old") << QVariant() << false;
}

void TestSettings::notifyAndWriteOrder() {
    QFETCH(Operation, operation);
    QFETCH(QString, key);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    QFETCH(bool, writtenBeforeNotify);

    JsonPreferenceStore store(m_file);
    // Only texts are seeded. The rows for flags start from an absent key, so their invalid
    // "before" needs no step here.
    if (before.typeId() == QMetaType::QString)
        store.setText(key, before.toString());
    SettingsService settings(store, m_folders);
    settings.load();

    // What a listener finds at the moment of the signal: the file's value for the key, and the
    // service's values in memory.
    struct Seen {
        QVariant onDisk;
        QString deviceName;
        ThemeMode themeMode;
        bool onboardingSeen;
        std::optional<QString> customSavePath;
    };
    QList<Seen> seen;
    // Connected after load(), so that its signal is not counted. Sender and receiver share a
    // thread, so the lambda runs inside the emit and reads the file while the operation is still
    // under way.
    connect(&settings, &SettingsService::changed, this, [&] {
        seen.append({persisted(m_file, key), settings.deviceName(), settings.themeMode(),
                     settings.onboardingSeen(), settings.customSavePath()});
    });
    operation(settings);

    QCOMPARE(seen.size(), 1);
    // For setSavePath the listener still reads "/data/old" here, and only the next check, after
    // the operation, finds "/data/incoming". For setDeviceName both checks read "Alice".
    QCOMPARE(seen.first().onDisk, writtenBeforeNotify ? after : before);
    QCOMPARE(persisted(m_file, key), after);
    // Listeners always see the new value in memory, whatever the order of the write.
    QCOMPARE(seen.first().deviceName, settings.deviceName());
    QCOMPARE(seen.first().themeMode, settings.themeMode());
    QCOMPARE(seen.first().onboardingSeen, settings.onboardingSeen());
    QCOMPARE(seen.first().customSavePath, settings.customSavePath());
    // The comparisons above only show that the value did not change after the signal. This one
    // ties the save path to the row: the new path, or no value after a reset.
    if (key == PreferenceKeys::savePath)
        QCOMPARE(settings.customSavePath(), after.isValid()
                                                ? std::optional<QString>(after.toString())
                                                : std::optional<QString>());
}

// A name is trimmed and cut to 64 UTF-16 units, with no blank or half character left at the cut.
// If nothing remains, the key goes and the generated name "Thor" is shown.
void TestSettings::setDeviceName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored"); // invalid: "device_name" absent
    QTest::addColumn<QString>("deviceName");

    // One unit short of the limit, so whatever follows it begins exactly at the last unit that
    // fits.
    const QString a63(63, QLatin1Char('a'));
    QTest::addRow("plain") << "Kitchen PC" << QVariant("Kitchen PC") << "Kitchen PC";
    QTest::addRow("blanks around") << "  Kitchen PC \t" << QVariant("Kitchen PC") << "Kitchen PC";
    QTest::addRow("inner blanks kept")
        << "Kitchen   PC" << QVariant("Kitchen   PC") << "Kitchen   PC";
    QTest::addRow("only blanks") << " \t\n " << QVariant() << "Thor";
    QTest::addRow("empty") << "" << QVariant() << "Thor";
    QTest::addRow("too long") << QString(100, QLatin1Char('b'))
                              << QVariant(QString(64, QLatin1Char('b')))
                              << QString(64, QLatin1Char('b'));
    // The cut after 64 units keeps the 63 letters and the blank. The blank must go too, so
    // trimming before the cut alone would not do.
    QTest::addRow("cut at a blank") << a63 + QStringLiteral(" tail") << QVariant(a63) << a63;
    // The emoji takes units 64 and 65. A plain cut would keep the first half of the pair, which is
    // not valid text, so the whole emoji is dropped.
    QTest::addRow("cut inside a surrogate pair")
        << a63 + QStringLiteral("\U0001F600") << QVariant(a63) << a63;
    // Four units and a pair make six, far below the limit, so the emoji stays whole.
    QTest::addRow("emoji that fits")
        << QStringLiteral("Zoë \U0001F600") << QVariant(QStringLiteral("Zoë \U0001F600"))
        << QStringLiteral("Zoë \U0001F600");
}

void TestSettings::setDeviceName() {
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QString, deviceName);

    JsonPreferenceStore store(m_file);
    store.setText(PreferenceKeys::deviceFunName, QStringLiteral("Thor"));
    // An old name is stored first, so that the rows expecting no stored name prove a removal and
    // not just a skipped write.
    store.setText(PreferenceKeys::deviceName, QStringLiteral("Old name"));
    SettingsService settings(store, m_folders);
    settings.load();

    settings.setDeviceName(name);
    QCOMPARE(settings.deviceName(), deviceName);
    QCOMPARE(persisted(m_file, PreferenceKeys::deviceName), stored);

    // What a restarted app reads back is what this one showed.
    JsonPreferenceStore restartedStore(m_file);
    // The first store is still alive at this point, so the name must have reached the file during
    // setDeviceName().
    SettingsService restarted(restartedStore, m_folders);
    restarted.load();
    QCOMPARE(restarted.deviceName(), deviceName);
}

void TestSettings::settingsSurviveARestart() {
    const QString chosen = path(QStringLiteral("chosen/folder"));
    {
        // The inner scope ends the first store and service before the file is read again, as
        // closing the app would.
        JsonPreferenceStore store(m_file);
        store.setText(PreferenceKeys::deviceFunName, QStringLiteral("Storm"));
        SettingsService settings(store, m_folders);
        settings.load();
        settings.setDeviceName(QStringLiteral("Studio"));
        settings.setThemeMode(ThemeMode::light);
        settings.setSavePath(chosen);
        settings.markOnboardingSeen();
    }

    JsonPreferenceStore store(m_file);
    SettingsService settings(store, m_folders);
    settings.load();
    QCOMPARE(settings.deviceName(), QStringLiteral("Studio"));
    QCOMPARE(settings.funName(), QStringLiteral("Storm"));
    QCOMPARE(settings.themeMode(), ThemeMode::light);
    QCOMPARE(settings.customSavePath(), std::optional<QString>(chosen));
    QVERIFY(settings.onboardingSeen());

    // The second round undoes the choices, to show that going back to the defaults is stored as
    // well.
    settings.setThemeMode(ThemeMode::dark);
    settings.resetSavePath();
    settings.setDeviceName(QStringLiteral("   "));
    // Built while the previous pair still exists, so the changes must be on disk already and
    // cannot wait for a destructor.
    JsonPreferenceStore againStore(m_file);
    SettingsService again(againStore, m_folders);
    again.load();
    QCOMPARE(again.themeMode(), ThemeMode::dark);
    QCOMPARE(again.customSavePath(), std::nullopt);
    QCOMPARE(again.deviceName(), QStringLiteral("Storm"));
    // Dark is written out even though it is also the default; the key is not removed.
    QCOMPARE(persisted(m_file, PreferenceKeys::themeMode), QVariant("dark"));
}

// Another process on the same file (the app beside a CLI) changes settings: this one reads
// them without a restart and notifies, and its own next write keeps them.
void TestSettings::settingsChangedElsewhereAreTakenOver() {
    QVERIFY(QDir().mkpath(path(QStringLiteral("config"))));
    JsonPreferenceStore ours(m_file);
    SettingsService settings(ours, m_folders);
    settings.load();
    JsonPreferenceStore theirs(m_file);
    SettingsService other(theirs, m_folders);
    other.load();

    // Watches only from here on, so a signal counted below comes from a change made by the other
    // service, not from load().
    QSignalSpy changed(&settings, &SettingsService::changed);
    other.setThemeMode(ThemeMode::light);
    other.setDeviceName(QStringLiteral("Study"));
    other.setSavePath(path(QStringLiteral("elsewhere")));
    // The change arrives through the event loop, which QTRY_COMPARE keeps running until the value
    // matches or time runs out. Each value is waited for separately, as the three writes need not
    // arrive together.
    QTRY_COMPARE(settings.themeMode(), ThemeMode::light);
    QTRY_COMPARE(settings.deviceName(), QStringLiteral("Study"));
    QTRY_COMPARE(settings.customSavePath(), std::optional(path(QStringLiteral("elsewhere"))));
    QVERIFY(!changed.isEmpty());

    // The danger is a write from an outdated copy of the file, which would undo "light" and
    // "Study". A third store then checks that both are still there beside the new flag.
    settings.markOnboardingSeen();
    const JsonPreferenceStore onDisk(m_file);
    QCOMPARE(onDisk.text(PreferenceKeys::themeMode), QStringLiteral("light"));
    QCOMPARE(onDisk.text(PreferenceKeys::deviceName), QStringLiteral("Study"));
    QCOMPARE(onDisk.boolean(PreferenceKeys::onboardingSeen), true);
}

void TestSettings::corruptFileDoesNotStopTheLoad() {
    // Writing through QFile does not create the missing folder "config".
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text ends inside a string, so the document as a whole is not valid JSON. The theme
        // before the break looks complete but is not used: dark is expected below.
        file.write(R"({"theme_mode": "light", "device_name": "Kit)");
    }

    // Registered before the store exists, so that a warning from its constructor is caught too. Qt
    // Test fails the test if an expected message never comes, so this also demands the warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[Preferences\\] .*")));
    JsonPreferenceStore store(m_file);
    SettingsService settings(store, m_folders);
    QSignalSpy changed(&settings, &SettingsService::changed);
    settings.load();

    // Even with nothing readable, load() finishes, notifies once and resolves the default folder.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings.themeMode(), ThemeMode::dark);
    QCOMPARE(settings.deviceName(), QString());
    QCOMPARE(settings.defaultSavePath(), m_folders.downloadsPath);

    // A damaged file does not block later writes: the next one leaves a file that can be read
    // again.
    settings.setThemeMode(ThemeMode::light);
    QCOMPARE(persisted(m_file, PreferenceKeys::themeMode), QVariant("light"));
}

void TestSettings::customSavePathIsCreated() {
    JsonPreferenceStore store(m_file);
    SettingsService settings(store, m_folders);
    settings.load();

    const QString chosen = path(QStringLiteral("new/nested/folder"));
    settings.setSavePath(chosen);
    // Choosing a folder creates nothing. It is made, with its missing parents, when
    // effectiveSaveDirectory() is asked for the place to save into.
    QVERIFY(!QFileInfo::exists(chosen));
    QCOMPARE(settings.effectiveSaveDirectory(), chosen);
    QVERIFY(QFileInfo(chosen).isDir());
    // An existing folder is used as it is.
    QCOMPARE(settings.effectiveSaveDirectory(), chosen);
}

// The chosen folder is where files go, whatever became of it: made again when it can be,
// else answered as it is, so that a receive fails there instead of landing elsewhere.
// Whether files can be saved into it is told without making anything.
void TestSettings::chosenFolderIsNeverSwapped_data() {
    QTest::addColumn<QString>("custom"); // relative to the test folder; empty: an empty path
    QTest::addColumn<bool>("removeAfterUse");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("isDefault"); // the effective folder is the default one

    // Made by a regular file in the way, which no user's rights can beat (tests may run as root).
    QTest::addRow("under a regular file") << "blocker/received" << false << false << false;
    // Here the path itself exists but is a file, so a check for mere existence would wrongly call
    // it usable.
    QTest::addRow("a regular file") << "blocker" << false << false << false;
    QTest::addRow("deep under a regular file") << "blocker/a/b/c" << false << false << false;
    QTest::addRow("missing, can be made") << "new/nested" << false << true << false;
    QTest::addRow("removed after use") << "used" << true << true << false;
    // An empty path stays stored as the user's value but names no folder, so it is the one row
    // where the default is used.
    QTest::addRow("empty path") << "" << false << false << true;
}

void TestSettings::chosenFolderIsNeverSwapped() {
    QFETCH(QString, custom);
    QFETCH(bool, removeAfterUse);
    QFETCH(bool, usable);
    QFETCH(bool, isDefault);
    makeFile(path(QStringLiteral("blocker")));
    // path() of an empty name would give the test folder itself, which exists and is usable, and
    // the last row would then test something else.
    const QString customPath = custom.isEmpty() ? QString() : path(custom);

    JsonPreferenceStore store(m_file);
    SettingsService settings(store, m_folders);
    settings.load();
    settings.setSavePath(customPath);
    // The first use creates the folder. Deleting it afterwards imitates a user who removes it
    // while the app runs.
    if (removeAfterUse) {
        QCOMPARE(settings.effectiveSaveDirectory(), customPath);
        QVERIFY(QDir(customPath).removeRecursively());
    }

    // Must be asked before effectiveSaveDirectory(), which creates the folder. Only then does the
    // next check show that asking alone leaves nothing behind.
    QCOMPARE(canSaveInto(customPath), usable);
    if (usable)
        QVERIFY(!QFileInfo::exists(customPath));
    const QString expected = isDefault ? *m_folders.downloadsPath : customPath;
    QCOMPARE(settings.effectiveSaveDirectory(), expected);
    // Looks at the result of the call just above: a folder that can be made now exists, while for
    // "blocker" or a path below it there is still none.
    QCOMPARE(QFileInfo(expected).isDir(), usable || isDefault);
    QCOMPARE(canSaveInto(expected), usable || isDefault);
    // The choice is kept even when it cannot be used. For the empty path this is an optional
    // holding an empty text, which differs from no value.
    QCOMPARE(settings.customSavePath(), std::optional<QString>(customPath));
    QVERIFY(QFileInfo(path(QStringLiteral("blocker"))).isFile());
}

// Files sent into a chosen folder that cannot be used fail with the usual reason, the sender
// hears of each, and nothing is written anywhere else.
void TestSettings::receiveIntoAnUnusableFolderFails() {
    const QString root = path(QStringLiteral("device"));
    Device receiver(root);
    // A regular file takes the place of the save folder before the service starts, so no file can
    // be created in it.
    makeFile(receiver.saveFolder());
    QCoro::waitFor(receiver.transfers.initialize(receiver.self(QStringLiteral("Bob"))));
    connect(&receiver.transfers, &FileTransferService::incomingRequest, this,
            [](const IncomingRequestPtr &request) { request->accept(); });

    ScriptedSender sender(receiver.transfers.serverPort());
    QVERIFY(sender.waitConnected());
    sender.send(buildTransferHeader(QStringLiteral("Alice"),
                                    {{QStringLiteral("a.txt"), 3}, {QStringLiteral("b.txt"), 2}}));
    // Five bytes for both files, "abc" for a.txt and "de" for b.txt, sent without waiting for the
    // receiver's decision.
    sender.send("abcde");

    QTRY_COMPARE_WITH_TIMEOUT(receiver.transfers.transfers().size(), 2, patience);
    // Both ends must be done before the results are read: the list already has its two records
    // while the transfer may still be running.
    QTRY_VERIFY_WITH_TIMEOUT(sender.isClosed() && !receiver.transfers.isReceiving(), patience);
    for (const TransferItemPtr &item : receiver.transfers.transfers()) {
        QCOMPARE(toString(item->status), QStringLiteral("failed"));
        QCOMPARE(item->errorMessage,
                 QStringLiteral("The file could not be created in the save folder."));
        QVERIFY(!item->savePath);
    }
    // One failure for each of the two files, so the second is reported as well and not silently
    // dropped after the first.
    QCOMPARE(withStatus(sender.packets(), PacketStatus::receiverFailed),
             (QList<Packet>{{0, 0, PacketStatus::receiverFailed},
                            {1, 0, PacketStatus::receiverFailed}}));
    // Beside the preferences there is only the blocking file itself, so no received data ended up
    // elsewhere under the device's folder.
    QCOMPARE(filesUnder(root), (QStringList{"preferences.json", "received"}));
    QCOMPARE(readFile(receiver.saveFolder()), QByteArray("a file, not a folder"));
}

void TestSettings::resetSavePathReturnsToTheDefault() {
    JsonPreferenceStore store(m_file);
    SettingsService settings(store, m_folders);
    settings.load();
    settings.setSavePath(path(QStringLiteral("chosen")));
    // Shows that the chosen folder was in use, so the default found below is the effect of the
    // reset.
    QCOMPARE(settings.effectiveSaveDirectory(), path(QStringLiteral("chosen")));

    settings.resetSavePath();
    QCOMPARE(settings.customSavePath(), std::nullopt);
    QCOMPARE(settings.effectiveSaveDirectory(), *m_folders.downloadsPath);
    // The key is gone, not emptied. An empty path would come back as a custom value on the next
    // load.
    QVERIFY(!store.contains(PreferenceKeys::savePath));
}

void TestSettings::defaultFolder_data() {
    // Each place is one of: "ok" (a folder that can be made), "blocked" (a regular file
    // stands in the way), "none" (not reported / not set), "empty" (HOME set to nothing)
    // or "fails" (the platform query throws).
    QTest::addColumn<QString>("downloads");
    // "blocked" means here that HOME itself is a regular file, so no Downloads folder can be made
    // in it.
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("expected"); // "downloads", "home", "documents" or "cwd"

    QTest::addRow("downloads folder") << "ok"
                                      << "ok"
                                      << "ok"
                                      << "downloads";
    QTest::addRow("no downloads: HOME/Downloads") << "none"
                                                  << "ok"
                                                  << "ok"
                                                  << "home";
    QTest::addRow("downloads uncreatable") << "blocked"
                                           << "ok"
                                           << "ok"
                                           << "home";
    // A query that throws counts like a folder that is not reported, and the search moves on to
    // HOME.
    QTest::addRow("folder query fails") << "fails"
                                        << "ok"
                                        << "fails"
                                        << "home";
    QTest::addRow("no downloads, HOME unset") << "none"
                                              << "none"
                                              << "ok"
                                              << "documents";
    // An empty HOME is skipped like an unset one. Appending "/Downloads" to it would name a folder
    // in the root of the file system.
    QTest::addRow("no downloads, HOME empty") << "none"
                                              << "empty"
                                              << "ok"
                                              << "documents";
    QTest::addRow("HOME/Downloads uncreatable") << "blocked"
                                                << "blocked"
                                                << "ok"
                                                << "documents";
    // The order is the platform's downloads, HOME/Downloads, a subfolder of the documents and,
    // when none can be made, the current directory.
    QTest::addRow("nothing works") << "blocked"
                                   << "blocked"
                                   << "blocked"
                                   << "cwd";
    QTest::addRow("nothing reported") << "none"
                                      << "none"
                                      << "none"
                                      << "cwd";
    QTest::addRow("queries fail, HOME unset") << "fails"
                                              << "none"
                                              << "fails"
                                              << "cwd";
}

void TestSettings::defaultFolder() {
    QFETCH(QString, downloads);
    QFETCH(QString, home);
    QFETCH(QString, documents);
    QFETCH(QString, expected);

    makeFile(path(QStringLiteral("blocker")));
    // Turns a word of the table into a path. With "blocked", the downloads become
    // blocker/platform/Downloads, below a regular file. "fails" has no path and ends at the last
    // return, as the throwing is switched on separately.
    const auto place = [this](const QString &kind, const QString &name) -> std::optional<QString> {
        if (kind == "ok")
            return path(name);
        if (kind == "blocked")
            return path(QStringLiteral("blocker/") + name);
        // An optional holding an empty text, so that HOME below is set to nothing instead of being
        // unset.
        if (kind == "empty")
            return QString();
        return std::nullopt;
    };
    // The switch acts on both queries, so a row that uses "fails" has it for downloads and
    // documents alike.
    m_folders.fails = downloads == "fails";
    m_folders.downloadsPath = place(downloads, QStringLiteral("platform/Downloads"));
    m_folders.documentsPath = place(documents, QStringLiteral("platform/Documents"));
    const std::optional<QString> homePath =
        home == "blocked" ? path(QStringLiteral("blocker")) : place(home, QStringLiteral("home"));
    // Without the else branch, HOME would keep the value from init() and the rows for an unset
    // HOME would find a folder there.
    if (homePath)
        qputenv("HOME", homePath->toUtf8());
    else
        qunsetenv("HOME");

    // Files go straight into a downloads folder, but into a subfolder of their own below the
    // documents.
    const QString wanted = expected == "downloads" ? path(QStringLiteral("platform/Downloads"))
                           : expected == "home"    ? path(QStringLiteral("home/Downloads"))
                           : expected == "documents"
                               ? path(QStringLiteral("platform/Documents/Wendrift/received"))
                               : QDir::currentPath();

    JsonPreferenceStore store(m_file);
    SettingsService settings(store, m_folders);
    // Resolved without load(), so the search does not depend on stored settings. The folder is
    // created as part of it.
    QCOMPARE(settings.resolveDefaultDirectory(), wanted);
    QVERIFY(QFileInfo(wanted).isDir());
    // Without a custom folder the effective one is the default; load caches it for display.
    QCOMPARE(settings.effectiveSaveDirectory(), wanted);
    settings.load();
    QCOMPARE(settings.defaultSavePath(), std::optional<QString>(wanted));
    QVERIFY(QFileInfo(path(QStringLiteral("blocker"))).isFile());
}

void TestSettings::ensureStoredIdentity_data() {
    QTest::addColumn<QVariant>("id"); // invalid: absent
    QTest::addColumn<QVariant>("funName");
    QTest::addColumn<bool>("newId");
    QTest::addColumn<QString>("expectedName"); // empty: pickFunName of the new id

    const QVariant absent;
    QTest::addRow("first launch") << absent << absent << true << "";
    // The expected name is written out, not computed, so a change in how names are picked from an
    // id shows up here.
    QTest::addRow("id without name") << QVariant("0123456789abcdef") << absent << false << "Bakugo";
    QTest::addRow("id with empty name")
        << QVariant("0123456789abcdef") << QVariant("") << false << "Bakugo";
    QTest::addRow("both present") << QVariant("0123456789abcdef") << QVariant("Thor") << false
                                  << "Thor";
    // An empty id counts as missing and is replaced, but the name is not picked again: a name
    // already stored wins over the one the new id would give.
    QTest::addRow("empty id, name kept") << QVariant("") << QVariant("Thor") << true << "Thor";
}

void TestSettings::ensureStoredIdentity() {
    QFETCH(QVariant, id);
    QFETCH(QVariant, funName);
    QFETCH(bool, newId);
    QFETCH(QString, expectedName);

    {
        JsonPreferenceStore store(m_file);
        if (id.isValid())
            store.setText(PreferenceKeys::deviceId, id.toString());
        if (funName.isValid())
            store.setText(PreferenceKeys::deviceFunName, funName.toString());
        // The qualification is needed: inside this member function the plain name would find the
        // test of the same name.
        wendrift::ensureStoredIdentity(store);
    }

    // Read back from the file, as the next start would.
    JsonPreferenceStore store(m_file);
    const QString storedId = store.text(PreferenceKeys::deviceId).value_or(QString());
    // A new id differs from run to run, so only its form is checked: exactly 16 lowercase
    // hexadecimal digits.
    if (newId)
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(storedId).hasMatch(),
                 qPrintable(storedId));
    else
        QCOMPARE(storedId, id.toString());
    // For a new id the name cannot be known in advance. It is computed from the id read back, so
    // pickFunName() must give the same answer for the same id.
    const QString name = expectedName.isEmpty() ? pickFunName(storedId) : expectedName;
    QCOMPARE(store.text(PreferenceKeys::deviceFunName), std::optional<QString>(name));

    // The settings read after it already hold the generated name.
    SettingsService settings(store, m_folders);
    settings.load();
    QCOMPARE(settings.deviceName(), name);

    // A second start changes nothing.
    wendrift::ensureStoredIdentity(store);
    // Compared with the values read before the second call: an id or name made anew on each start
    // would give the device another identity.
    QCOMPARE(store.text(PreferenceKeys::deviceId), std::optional<QString>(storedId));
    QCOMPARE(store.text(PreferenceKeys::deviceFunName), std::optional<QString>(name));
}

void TestSettings::consumePendingFiles() {
    ShareIntentService share;
    QSignalSpy changed(&share, &ShareIntentService::changed);
    QVERIFY(!share.hasPendingFiles());
    // Taking from an empty service is allowed; it gives an empty list and sends no signal.
    QVERIFY(share.consumePendingFileSources().isEmpty());
    QCOMPARE(changed.count(), 0);

    // Deliberately not in alphabetical order, so the checks below show that files come out in the
    // order they were added. Both arrive with a single signal.
    share.addPendingFiles({FileSource{"b.txt", 2, QStringLiteral("/in/b.txt"), {}},
                           FileSource{"a.txt", 1, QStringLiteral("/in/a.txt"), {}}});
    QCOMPARE(changed.count(), 1);
    QVERIFY(share.hasPendingFiles());

    const QList<FileSource> taken = share.consumePendingFileSources();
    QCOMPARE(changed.count(), 1); // taking does not notify
    QCOMPARE(taken.size(), 2);
    QCOMPARE(taken.at(0).path, std::optional<QString>(QStringLiteral("/in/b.txt")));
    QCOMPARE(taken.at(1).path, std::optional<QString>(QStringLiteral("/in/a.txt")));
    QVERIFY(!share.hasPendingFiles());
    // The first take emptied the service, so the same files cannot be handed out twice.
    QVERIFY(share.consumePendingFileSources().isEmpty());
}

// Creates a QCoreApplication, which gives the network and waiting tests their event loop without
// needing a display. The moc include after it is required because a class with Q_OBJECT is defined
// in this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
