/*
 * Checks that one run's overrides and failures leave the stored preferences as they should be.
 * Each test works in its own temporary directory, lets a store or a Host go through its steps,
 * then opens the preference file with a fresh JsonPreferenceStore or looks for it on disk.
 * Unusable folders already make the Host constructor throw a CommandError, while a taken port
 * shows only once start() is awaited, which is why that test goes through startFailure.
 */
#include "exit_code.h"
#include "host.h"
#include "overlay_preference_store.h"
#include "platform/json_preference_store.h"
#include "settings/settings_service.h"

#include <QCoroTask>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace wendrift;
using namespace wendrift::cli;

namespace {

// What the start threw; nothing when it succeeded. (A coroutine that throws never ends
// QCoro::waitFor's loop, so the failure is caught inside.)
struct StartFailure {
    QString message;
    int exitCode = 0;
};

// The host is taken by reference and used after the coroutine may have been suspended, so it must
// outlive the task. The caller below waits for the result while its Host is still in scope.
QCoro::Task<std::optional<StartFailure>> startFailure(Host &host) {
    try {
        co_await host.start();
    } catch (const CommandError &error) {
        co_return StartFailure{error.message, error.exitCode};
    }
    co_return std::nullopt;
}

} // namespace

// The command line's name and save folder hold for one run; the preference file the app
// shares with the tool keeps the user's own.
class HostTest : public QObject {
    Q_OBJECT

private slots:
    void overlaidKeysStayInMemory() {
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        {
            // The writing store ends with this block, so the base store opened next begins from
            // what reached the file.
            JsonPreferenceStore stored(file);
            stored.setText(PreferenceKeys::deviceName, "Stored");
            stored.setText(PreferenceKeys::themeMode, "light");
        }
        JsonPreferenceStore base(file);
        OverlayPreferenceStore store(base);
        store.overlayText(PreferenceKeys::deviceName, "For this run");

        QCOMPARE(store.text(PreferenceKeys::deviceName), QString("For this run"));
        // A write to an overlaid key replaces the value in memory only. The file still says
        // "Stored" when it is reread at the end.
        store.setText(PreferenceKeys::deviceName, "Renamed");
        QCOMPARE(store.text(PreferenceKeys::deviceName), QString("Renamed"));
        // The overlay holds a text, so asking for the same key as a list finds nothing.
        QVERIFY(!store.textList(PreferenceKeys::deviceName));
        // Removing an overlaid key must not uncover the base's "Stored". The key counts as absent
        // for the rest of the run.
        store.remove(PreferenceKeys::deviceName);
        QVERIFY(!store.contains(PreferenceKeys::deviceName));
        QVERIFY(!store.text(PreferenceKeys::deviceName));

        // Neither of these keys is overlaid, so both writes pass through to the base and its file.
        store.setText(PreferenceKeys::themeMode, "dark");
        store.setTextList(PreferenceKeys::transferHistory, {"{}"});

        // A new store reads from disk, so values that live only in the overlay or in the base
        // object cannot satisfy these checks.
        const JsonPreferenceStore reread(file);
        QCOMPARE(reread.text(PreferenceKeys::deviceName), QString("Stored"));
        QCOMPARE(reread.text(PreferenceKeys::themeMode), QString("dark"));
        QCOMPARE(reread.textList(PreferenceKeys::transferHistory), QStringList{"{}"});
    }

    void startsUpOnTheSharedStoreWithoutWritingOverrides() {
        QTemporaryDir dir;
        const QString configDir = dir.filePath("config");
        const QString into = dir.filePath("incoming/today");
        {
            Host host(
                HostOptions{.configDir = configDir, .deviceName = "Bench", .saveFolder = into});
            QCOMPARE(host.settings().deviceName(), QString("Bench"));
            QCOMPARE(host.settings().effectiveSaveDirectory(), into);
            // Neither "incoming" nor "today" existed, so the constructor has to create the parent
            // folder as well, without start() being called.
            QVERIFY(QFileInfo(into).isDir());
        }
        const JsonPreferenceStore stored(preferenceFileIn(configDir));
        const QString id = stored.text(PreferenceKeys::deviceId).value_or(QString());
        QCOMPARE(id.size(), 16);
        QVERIFY(!stored.text(PreferenceKeys::deviceFunName).value_or(QString()).isEmpty());
        // The two overrides must leave no trace in the file, though the same run did write the id
        // and the generated name there.
        QVERIFY(!stored.contains(PreferenceKeys::deviceName));
        QVERIFY(!stored.contains(PreferenceKeys::savePath));

        // A second run keeps the identity and, without overrides, uses the generated name.
        Host again(HostOptions{.configDir = configDir});
        QCOMPARE(JsonPreferenceStore(preferenceFileIn(configDir)).text(PreferenceKeys::deviceId),
                 id);
        QCOMPARE(again.settings().deviceName(), stored.text(PreferenceKeys::deviceFunName).value());
    }

    void aTakenTransferPortIsNamedInTheFailure() {
        QTemporaryDir dir;
        QTcpServer taken;
        // Port 0 lets the system pick a free port. The server keeps listening until the test ends,
        // so the host cannot get that port.
        QVERIFY(taken.listen(QHostAddress::AnyIPv4, 0));
        Host host(
            HostOptions{.configDir = dir.filePath("config"), .transferPort = taken.serverPort()});
        const std::optional<StartFailure> failure = QCoro::waitFor(startFailure(host));
        QVERIFY(failure);
        // Only the text up to the colon is compared; the reason after it is left open.
        QVERIFY2(
            failure->message.startsWith(
                QString("cannot listen for transfers on TCP port %1: ").arg(taken.serverPort())),
            qPrintable(failure->message));
        QCOMPARE(failure->exitCode, int(exitFailed));
    }

    void refusesUnusableFolders_data() {
        QTest::addColumn<QString>("configDir");
        QTest::addColumn<QString>("saveFolder");
        QTest::addColumn<QString>("message");

        // Both folders are given relative to the temporary directory. An empty save folder means
        // that the option is not set at all.
        QTest::addRow("config folder is a file") << "a-file"
                                                 << ""
                                                 << "is not a folder";
        QTest::addRow("save folder is a file") << "config"
                                               << "a-file"
                                               << "is not a folder";
        // A folder cannot be made inside a plain file, so here the creation fails, not the check
        // of an existing path.
        QTest::addRow("save folder below a file") << "config"
                                                  << "a-file/inside"
                                                  << "cannot create the folder";
    }

    void refusesUnusableFolders() {
        QFETCH(QString, configDir);
        QFETCH(QString, saveFolder);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile file(dir.filePath("a-file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        try {
            Host host(HostOptions{.configDir = dir.filePath(configDir),
                                  .saveFolder = saveFolder.isEmpty()
                                                    ? std::nullopt
                                                    : std::optional(dir.filePath(saveFolder))});
            QFAIL("the folders were accepted");
        } catch (const CommandError &error) {
            QVERIFY2(error.message.contains(message), qPrintable(error.message));
            QCOMPARE(error.exitCode, int(exitUsage));
        }
        // A refused start must not leave preferences behind. This matters for the two rows with a
        // usable "config" folder, where the file could have been written before the save folder
        // was looked at.
        QVERIFY(!QFileInfo::exists(dir.filePath("config/preferences.json")));
    }
};

QTEST_GUILESS_MAIN(HostTest)
#include "tst_cli_host.moc"
