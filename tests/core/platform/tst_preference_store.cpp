/*
 * Runs a JSON-file preference store against real files and checks both what it answers and what
 * lies on disk. Each test starts from a fresh temporary folder in which the preference file and
 * its parent folder do not exist yet. Building another store on the same path plays a restart; two
 * stores alive together play two processes, and one test forks a real one. Values are read back
 * through a new store or straight from the JSON, so a value held only in memory cannot pass for a
 * saved one. Tests of delayed writes and change signals wait with the QTRY macros, which keep the
 * event loop running.
 */
#include "platform/json_preference_store.h"
#include "support/files.h"
#include "support/log_recorder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace wendrift;
using namespace wendrift::test;
using namespace std::chrono_literals;

namespace {

// What the file holds now, read without a store.
QJsonValue storedValue(const QString &path, const QString &key) {
    // Bytes that are no JSON object give an empty object here and so an undefined value. That
    // equals no string, so a polling comparison keeps waiting instead of passing early.
    return QJsonDocument::fromJson(readFile(path)).object().value(key);
}

} // namespace

class TestPreferenceStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows share
    // no files.
    void init();

    void missingFileIsAnEmptyStore();
    void valuesSurviveARestart();
    void readsAnswerOnlyTheStoredType();
    void removeForgetsTheKey();
    void corruptFileIsMovedAside_data();
    void corruptFileIsMovedAside();
    void failedWriteKeepsTheOldValues();
    void corruptFileAtWriteKeepsOurKeys();
    void interleavedWritesKeepEveryKey();
    void listUpdatesSeeTheOtherWriters();
    void busyLockDelaysTheWrite_data();
    void busyLockDelaysTheWrite();
    void lockOfAGoneProcessIsTakenOver();
    void changesElsewhereAreAnnounced();
    void configDirComesFromTheEnvironment();

private:
    // Owns the folder of the current test; replacing the pointer deletes the previous folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestPreferenceStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only the path is made up here. The config folder stays absent, so a store's first write has
    // to create it, and tests that place a file by hand first create the folder themselves.
    m_path = m_dir->filePath(QStringLiteral("config/preferences.json"));
}

void TestPreferenceStore::missingFileIsAnEmptyStore() {
    const JsonPreferenceStore store(m_path);
    QVERIFY(!store.contains(QStringLiteral("theme_mode")));
    // An empty optional means "not stored", which keeps a missing key apart from a stored false,
    // empty text or empty list.
    QCOMPARE(store.text(QStringLiteral("theme_mode")), std::nullopt);
    QCOMPARE(store.boolean(QStringLiteral("onboarding_seen")), std::nullopt);
    QCOMPARE(store.textList(QStringLiteral("transfer_history")), std::nullopt);
    // Reading creates nothing.
    QVERIFY(!QFile::exists(m_path));
}

void TestPreferenceStore::valuesSurviveARestart() {
    {
        // The inner scope destroys this store before the next one opens the file. The values cover
        // non-ASCII text, quotes, JSON-like text that must stay text, and an empty entry inside a
        // list; the key written twice must keep the later value.
        JsonPreferenceStore store(m_path);
        store.setText(QStringLiteral("device_name"), QStringLiteral("Zoë's \"laptop\""));
        store.setBoolean(QStringLiteral("onboarding_seen"), true);
        store.setTextList(QStringLiteral("transfer_history"), {"{\"id\":1}", "", "two"});
        store.setText(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        store.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    }
    QVERIFY(QFile::exists(m_path)); // the folder was created on the first write

    const JsonPreferenceStore restarted(m_path);
    QCOMPARE(restarted.text(QStringLiteral("device_name")),
             std::optional<QString>(QStringLiteral("Zoë's \"laptop\"")));
    QCOMPARE(restarted.boolean(QStringLiteral("onboarding_seen")), std::optional<bool>(true));
    QCOMPARE(restarted.textList(QStringLiteral("transfer_history")),
             std::optional<QStringList>(QStringList{"{\"id\":1}", "", "two"}));
    QCOMPARE(restarted.text(QStringLiteral("theme_mode")),
             std::optional<QString>(QStringLiteral("light")));
}

void TestPreferenceStore::readsAnswerOnlyTheStoredType() {
    JsonPreferenceStore store(m_path);
    // The text "true" must not be converted when a boolean is asked for. The false flag and the
    // empty list below are stored values and must come back as such, not as missing.
    store.setText(QStringLiteral("text"), QStringLiteral("true"));
    store.setBoolean(QStringLiteral("flag"), false);
    store.setTextList(QStringLiteral("list"), {});

    QVERIFY(store.contains(QStringLiteral("text")));
    QCOMPARE(store.boolean(QStringLiteral("text")), std::nullopt);
    QCOMPARE(store.textList(QStringLiteral("text")), std::nullopt);
    QCOMPARE(store.text(QStringLiteral("flag")), std::nullopt);
    QCOMPARE(store.boolean(QStringLiteral("flag")), std::optional<bool>(false));
    QCOMPARE(store.text(QStringLiteral("list")), std::nullopt);
    QCOMPARE(store.textList(QStringLiteral("list")), std::optional<QStringList>(QStringList{}));

    // A list with anything but texts in it, written by hand, is no list of texts.
    writeFile(m_path, R"({"list": ["a", 2], "number": 3})");
    const JsonPreferenceStore handWritten(m_path);
    // One number spoils the whole list: the answer is nothing at all, not a shortened list holding
    // just "a".
    QCOMPARE(handWritten.textList(QStringLiteral("list")), std::nullopt);
    QCOMPARE(handWritten.text(QStringLiteral("number")), std::nullopt);
    // contains() looks for the key alone, so it is true even where the typed reads find nothing
    // they can return.
    QVERIFY(handWritten.contains(QStringLiteral("number")));
}

void TestPreferenceStore::removeForgetsTheKey() {
    JsonPreferenceStore store(m_path);
    store.setText(QStringLiteral("save_path"), QStringLiteral("/data/in"));
    store.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    store.remove(QStringLiteral("save_path"));
    // Removing an unknown key has to pass quietly; an exception here would fail the test.
    store.remove(QStringLiteral("never_written"));
    QVERIFY(!store.contains(QStringLiteral("save_path")));

    const JsonPreferenceStore restarted(m_path);
    QVERIFY(!restarted.contains(QStringLiteral("save_path")));
    QCOMPARE(restarted.text(QStringLiteral("theme_mode")),
             std::optional<QString>(QStringLiteral("light")));
}

void TestPreferenceStore::corruptFileIsMovedAside_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("cut short") << QByteArray(R"({"theme_mode": "light", "device_na)");
    // Valid JSON, yet unreadable as preferences because the root is an array and not an object.
    QTest::addRow("array") << QByteArray(R"(["theme_mode", "light"])");
    // The explicit length is needed because the data starts with a zero byte, at which a plain C
    // string would end and leave an empty array. The 12 covers eleven written bytes and the
    // literal's closing zero.
    QTest::addRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
    // An empty file counts as corrupt, unlike a missing one, which is simply an empty store.
    QTest::addRow("empty") << QByteArray();
}

void TestPreferenceStore::corruptFileIsMovedAside() {
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    writeFile(m_path, content);

    // Must be registered before the store reads the file. It is also a check: the test fails if
    // the warning never comes.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^\\[Preferences\\] Unreadable preference "
                                                        "file .* moved to .*corrupt.*")));
    JsonPreferenceStore store(m_path);
    QVERIFY(!store.contains(QStringLiteral("theme_mode")));
    QVERIFY(!QFile::exists(m_path));

    // The unreadable bytes are kept beside it for the user, untouched.
    const QDir folder = QFileInfo(m_path).absoluteDir();
    const QStringList aside =
        folder.entryList({QStringLiteral("preferences.json.corrupt-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(folder.filePath(aside.first())), content);

    // The store works on: the next write makes a new, readable file.
    store.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    const JsonPreferenceStore restarted(m_path);
    QCOMPARE(restarted.text(QStringLiteral("theme_mode")),
             std::optional<QString>(QStringLiteral("light")));
}

void TestPreferenceStore::failedWriteKeepsTheOldValues() {
    // A folder that cannot exist, whoever runs the test: its parent is a regular file.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    writeFile(blocker, "not a folder");
    // Building a store on an impossible path does not throw; the error comes with the first write.
    JsonPreferenceStore store(blocker + QStringLiteral("/config/preferences.json"));

    QVERIFY_THROWS_EXCEPTION(PreferenceError,
                             store.setText(QStringLiteral("theme_mode"), QStringLiteral("light")));
    // A write that throws must leave no trace in memory either, or the store would answer a value
    // that no file holds.
    QVERIFY(!store.contains(QStringLiteral("theme_mode")));
    QVERIFY_THROWS_EXCEPTION(PreferenceError,
                             store.setBoolean(QStringLiteral("onboarding_seen"), true));
    QCOMPARE(store.boolean(QStringLiteral("onboarding_seen")), std::nullopt);
    QCOMPARE(readFile(blocker), QByteArray("not a folder"));
}

void TestPreferenceStore::corruptFileAtWriteKeepsOurKeys() {
    JsonPreferenceStore store(m_path);
    store.setText(QStringLiteral("device_name"), QStringLiteral("Ada"));
    // The file is damaged after the store loaded it, so from here on the device name survives only
    // in that store's memory.
    writeFile(m_path, R"({"device_na)");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^\\[Preferences\\] Unreadable preference file")));
    // Writing reads the file again and finds it unreadable. The new file must then be built from
    // the keys in memory plus this change, not from the change alone.
    store.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    QCOMPARE(storedValue(m_path, QStringLiteral("device_name")), QJsonValue(QStringLiteral("Ada")));
    QCOMPARE(storedValue(m_path, QStringLiteral("theme_mode")),
             QJsonValue(QStringLiteral("light")));
}

// Two stores on one file stand for two processes that loaded it before either wrote.
void TestPreferenceStore::interleavedWritesKeepEveryKey() {
    // This temporary store is gone at the end of the statement, so both stores below load a file
    // that already holds save_path.
    JsonPreferenceStore(m_path).setText(QStringLiteral("save_path"), QStringLiteral("/data/in"));
    JsonPreferenceStore first(m_path);
    JsonPreferenceStore second(m_path);

    // Each write must apply just its own change to what the file holds now. If second wrote back
    // the copy it loaded, its first write would drop device_name, and its last would bring back
    // the save_path that first had removed.
    first.setText(QStringLiteral("device_name"), QStringLiteral("Ada"));
    second.setBoolean(QStringLiteral("onboarding_seen"), true);
    first.remove(QStringLiteral("save_path"));
    second.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));

    // The last writer read the file under the lock: it now answers what the other wrote.
    QCOMPARE(second.text(QStringLiteral("device_name")),
             std::optional<QString>(QStringLiteral("Ada")));
    QVERIFY(!second.contains(QStringLiteral("save_path")));

    const JsonPreferenceStore reloaded(m_path);
    QCOMPARE(reloaded.text(QStringLiteral("device_name")),
             std::optional<QString>(QStringLiteral("Ada")));
    QCOMPARE(reloaded.boolean(QStringLiteral("onboarding_seen")), std::optional<bool>(true));
    QVERIFY(!reloaded.contains(QStringLiteral("save_path")));
    QCOMPARE(reloaded.text(QStringLiteral("theme_mode")),
             std::optional<QString>(QStringLiteral("light")));
}

void TestPreferenceStore::listUpdatesSeeTheOtherWriters() {
    const QString key = QStringLiteral("transfer_history");
    // A value that is no list of texts reaches the change as an empty list.
    JsonPreferenceStore(m_path).setText(key, QStringLiteral("not a list"));
    JsonPreferenceStore first(m_path);
    JsonPreferenceStore second(m_path);

    QStringList written;
    // Even numbers go through first, odd ones through second. At i = 1 second must be handed
    // ["0"], which it never wrote itself, and return ["0", "1"]; working from its own loaded copy
    // would lose the "0".
    for (int i = 0; i < 6; ++i) {
        const QString id = QString::number(i);
        (i % 2 ? second : first).updateTextList(key, [id](const QStringList &stored) {
            return stored + QStringList{id};
        });
        written.append(id);
    }
    // second made the last update, at i = 5, so its memory must hold all six entries without a
    // reload.
    QCOMPARE(second.textList(key), std::optional<QStringList>(written));
    QCOMPARE(JsonPreferenceStore(m_path).textList(key), std::optional<QStringList>(written));
}

// The moment at which the foreign lock is let go, relative to the store's attempts to write.
enum class Release { whileRetrying, beforeClosing, afterRetriesEnded };
// Lets the enum travel through the test data table; the macro has to stand at global scope.
Q_DECLARE_METATYPE(Release)

void TestPreferenceStore::busyLockDelaysTheWrite_data() {
    QTest::addColumn<Release>("release");
    QTest::addRow("released while retrying") << Release::whileRetrying;
    QTest::addRow("released before the store closes") << Release::beforeClosing;
    QTest::addRow("released after the retries ended") << Release::afterRetriesEnded;
}

void TestPreferenceStore::busyLockDelaysTheWrite() {
    QFETCH(Release, release);
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    // The second argument limits how long the store retries. 300 ms runs out well within the five
    // seconds QTRY_COMPARE waits by default, while 30 s keeps the retries from ending in the other
    // two cases.
    auto store = std::make_unique<JsonPreferenceStore>(
        m_path, release == Release::afterRetriesEnded ? 300ms : 30s);
    // The name must match the lock file the store uses, the preference path plus ".lock", or
    // nothing would be blocked.
    QLockFile held(m_path + QStringLiteral(".lock"));
    QVERIFY(held.tryLock());

    LogRecorder log;
    // A busy lock is no failed write: the call returns without throwing, the new value is readable
    // at once, and the file follows later.
    store->setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    QCOMPARE(store->text(QStringLiteral("theme_mode")),
             std::optional<QString>(QStringLiteral("light")));
    QVERIFY(!QFile::exists(m_path));

    switch (release) {
    case Release::whileRetrying:
        held.unlock();
        QTRY_COMPARE(storedValue(m_path, QStringLiteral("theme_mode")),
                     QJsonValue(QStringLiteral("light")));
        break;
    case Release::beforeClosing:
        // No event loop runs between unlocking and closing, and the file is compared once, without
        // polling. The waiting change must therefore be on disk by the time reset() returns.
        held.unlock();
        store.reset();
        QCOMPARE(storedValue(m_path, QStringLiteral("theme_mode")),
                 QJsonValue(QStringLiteral("light")));
        break;
    case Release::afterRetriesEnded:
        // Giving up is reported in exactly one line, which names the file.
        QTRY_COMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(QStringLiteral("[Preferences] ")) &&
                     log.lines().first().contains(m_path),
                 qPrintable(log.lines().first()));
        held.unlock();
        // The change waited in memory and goes with the next write.
        store->setText(QStringLiteral("device_name"), QStringLiteral("Ada"));
        QCOMPARE(storedValue(m_path, QStringLiteral("theme_mode")),
                 QJsonValue(QStringLiteral("light")));
        QCOMPARE(storedValue(m_path, QStringLiteral("device_name")),
                 QJsonValue(QStringLiteral("Ada")));
        // Leaves before the final check, which demands an empty log; this case has just produced
        // its one line.
        return;
    }
    QCOMPARE(log.lines(), QStringList());
}

void TestPreferenceStore::lockOfAGoneProcessIsTakenOver() {
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    const QString lockPath = m_path + QStringLiteral(".lock");
    // A real child process is needed so that the lock file names a process that no longer exists.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        QLockFile lock(lockPath);
        // _exit runs no destructors, so QLockFile cannot remove its file. The exit status tells
        // the parent whether the lock was really taken.
        _exit(lock.tryLock() ? 0 : 1); // ends without unlocking, as a killed process would
    }
    int status = 0;
    // Waiting also reaps the child. Until then its process id still exists, and the lock would
    // seem to have a living owner.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(lockPath));

    JsonPreferenceStore store(m_path);
    store.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    QCOMPARE(storedValue(m_path, QStringLiteral("theme_mode")),
             QJsonValue(QStringLiteral("light")));
    // After taking over the stale lock, the store must also release it, which removes the file.
    QVERIFY(!QFile::exists(lockPath));
}

void TestPreferenceStore::changesElsewhereAreAnnounced() {
    JsonPreferenceStore(m_path).setText(QStringLiteral("device_name"), QStringLiteral("Ada"));
    JsonPreferenceStore first(m_path);
    JsonPreferenceStore second(m_path);
    // Both spies listen before the first change, so no announcement can slip by uncounted.
    QSignalSpy firstHeard(&first, &PreferenceStore::changedElsewhere);
    QSignalSpy secondHeard(&second, &PreferenceStore::changedElsewhere);

    // Each store hears exactly the key the other changed, never its own writes: one heard
    // late would show up in the next announcement, which names the other's key alone.
    first.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    QTRY_COMPARE(secondHeard.size(), 1);
    QCOMPARE(secondHeard.at(0).at(0).toStringList(), QStringList{QStringLiteral("theme_mode")});
    // When the signal arrives the new value is already readable, so a listener can query the store
    // directly.
    QCOMPARE(second.text(QStringLiteral("theme_mode")),
             std::optional<QString>(QStringLiteral("light")));

    // A removal is announced like a change, with the key that went away.
    second.remove(QStringLiteral("device_name"));
    QTRY_COMPARE(firstHeard.size(), 1);
    QCOMPARE(firstHeard.at(0).at(0).toStringList(), QStringList{QStringLiteral("device_name")});
    QVERIFY(!first.contains(QStringLiteral("device_name")));

    first.setBoolean(QStringLiteral("onboarding_seen"), true);
    QTRY_COMPARE(secondHeard.size(), 2);
    QCOMPARE(secondHeard.at(1).at(0).toStringList(),
             QStringList{QStringLiteral("onboarding_seen")});
}

void TestPreferenceStore::configDirComesFromTheEnvironment() {
    const QByteArray saved = qgetenv("WENDRIFT_CONFIG_DIR");
    const QString dir = m_dir->filePath(QStringLiteral("elsewhere"));
    qputenv("WENDRIFT_CONFIG_DIR", dir.toUtf8());
    const QString configDir = JsonPreferenceStore::defaultConfigDir();
    const QString filePath = JsonPreferenceStore::defaultFilePath();
    // The fallback is read with the variable unset, and the saved value is put back before the
    // first check: a failing QCOMPARE returns at once and would otherwise leave the environment
    // altered.
    qunsetenv("WENDRIFT_CONFIG_DIR");
    const QString unset = JsonPreferenceStore::defaultConfigDir();
    qputenv("WENDRIFT_CONFIG_DIR", saved);

    QCOMPARE(configDir, dir);
    QCOMPARE(filePath, dir + QStringLiteral("/preferences.json"));
    QVERIFY(unset.endsWith(QStringLiteral("/wendrift")));
    QVERIFY(unset != dir);
}

// Provides a core application without a display; its event loop serves the QTRY waits.
QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
