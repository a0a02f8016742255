/*
 * Checks JsonPreferenceStore against real files, with init() giving each test a new temporary
 * folder and a path in it where no file exists yet. Most tests write through one store and then
 * open a second on the same path, so the values compared come from disk and not from the first
 * store's memory. Others put hand-made content in place before constructing the store, or use a
 * path that can never be created. The typed reads answer an optional, which lets the tests tell an
 * absent or differently typed value from a stored false or empty list.
 */
#include "platform/json_preference_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace wendrift;

namespace {

// Needs the parent folder to exist, since opening a file creates none. The checks here return from
// this helper only: a failure is recorded, but the calling test runs on. The file is closed on
// return, so a store constructed afterwards sees the whole content.
void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// An unreadable file and an empty one both answer an empty array, so a caller that expects no
// bytes must prove separately that the file exists.
QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestPreferenceStore : public QObject {
    Q_OBJECT

private slots:
    void init();

    void missingFileIsAnEmptyStore();
    void valuesSurviveARestart();
    void readsAnswerOnlyTheStoredType();
    void removeForgetsTheKey();
    void corruptFileIsMovedAside_data();
    void corruptFileIsMovedAside();
    void failedWriteKeepsTheOldValues();
    void configDirComesFromTheEnvironment();

private:
    // Held by pointer so that init() can replace it; destroying the old object removes its folder
    // with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Qt Test runs this before each test function and again before each data row, so no row sees
// another's files. The config sub-folder is deliberately not made here: the first write has to
// create it.
void TestPreferenceStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("config/preferences.json"));
}

void TestPreferenceStore::missingFileIsAnEmptyStore() {
    const JsonPreferenceStore store(m_path);
    QVERIFY(!store.contains(QStringLiteral("theme_mode")));
    QCOMPARE(store.text(QStringLiteral("theme_mode")), std::nullopt);
    QCOMPARE(store.boolean(QStringLiteral("onboarding_seen")), std::nullopt);
    QCOMPARE(store.textList(QStringLiteral("transfer_history")), std::nullopt);
    // Reading creates nothing.
    QVERIFY(!QFile::exists(m_path));
}

// The inner block ends the first store's life before the second one reads, as a restart would.
void TestPreferenceStore::valuesSurviveARestart() {
    {
        JsonPreferenceStore store(m_path);
        // Quotes and a non-ASCII letter must come back unchanged from their JSON form.
        store.setText(QStringLiteral("device_name"), QStringLiteral("Zoë's \"laptop\""));
        store.setBoolean(QStringLiteral("onboarding_seen"), true);
        // The empty text in the middle must keep its place: dropping it would give a list of two
        // instead of three.
        store.setTextList(QStringLiteral("transfer_history"), {"{\"id\":1}", "", "two"});
        store.setText(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        // A second write to the same key replaces the first, so "light" is expected below, not
        // "dark".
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
    // The text "true" looks like a boolean but must not be converted: boolean() has to answer
    // nothing for it.
    store.setText(QStringLiteral("text"), QStringLiteral("true"));
    store.setBoolean(QStringLiteral("flag"), false);
    // An empty list is a stored value, so textList() answers an empty list and not nothing.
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
    // One number spoils the whole list: the answer is nothing, not a shortened list holding just
    // "a".
    QCOMPARE(handWritten.textList(QStringLiteral("list")), std::nullopt);
    QCOMPARE(handWritten.text(QStringLiteral("number")), std::nullopt);
    // contains() looks at the key alone, so it is true even for a value that text() does not
    // answer.
    QVERIFY(handWritten.contains(QStringLiteral("number")));
}

void TestPreferenceStore::removeForgetsTheKey() {
    JsonPreferenceStore store(m_path);
    store.setText(QStringLiteral("save_path"), QStringLiteral("/data/in"));
    store.setText(QStringLiteral("theme_mode"), QStringLiteral("light"));
    store.remove(QStringLiteral("save_path"));
    // Removing an unknown key must pass quietly; an exception here would fail the test.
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
    // Valid JSON, yet unusable, because the top level must be an object with keys.
    QTest::addRow("array") << QByteArray(R"(["theme_mode", "light"])");
    // The length is explicit because the content starts with a zero byte, where the constructor
    // would otherwise stop. The 12 counts three raw bytes, the eight characters of " garbage" and
    // the literal's closing zero.
    QTest::addRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
    // A file with no bytes counts as corrupt, unlike a missing file, which is simply an empty
    // store.
    QTest::addRow("empty") << QByteArray();
}

void TestPreferenceStore::corruptFileIsMovedAside() {
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    writeFile(m_path, content);

    // Must come before the store is constructed, as it applies to messages still to come. It is
    // also a check: Qt Test fails the test if no matching warning arrives.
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
    // Proves that the moved file exists, which the next comparison could not do for the "empty"
    // row.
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
    JsonPreferenceStore store(blocker + QStringLiteral("/config/preferences.json"));

    QVERIFY_THROWS_EXCEPTION(PreferenceError,
                             store.setText(QStringLiteral("theme_mode"), QStringLiteral("light")));
    // The rejected value must not linger in memory either, or the running program and the disk
    // would disagree.
    QVERIFY(!store.contains(QStringLiteral("theme_mode")));
    QVERIFY_THROWS_EXCEPTION(PreferenceError,
                             store.setBoolean(QStringLiteral("onboarding_seen"), true));
    QCOMPARE(store.boolean(QStringLiteral("onboarding_seen")), std::nullopt);
    QCOMPARE(readFile(blocker), QByteArray("not a folder"));
}

void TestPreferenceStore::configDirComesFromTheEnvironment() {
    const QByteArray saved = qgetenv("WENDRIFT_CONFIG_DIR");
    const QString dir = m_dir->filePath(QStringLiteral("elsewhere"));
    qputenv("WENDRIFT_CONFIG_DIR", dir.toUtf8());
    // All values are collected before the first check, because a failing QCOMPARE returns at once
    // and would skip the qputenv that ends the override.
    const QString configDir = JsonPreferenceStore::defaultConfigDir();
    const QString filePath = JsonPreferenceStore::defaultFilePath();
    qunsetenv("WENDRIFT_CONFIG_DIR");
    const QString unset = JsonPreferenceStore::defaultConfigDir();
    qputenv("WENDRIFT_CONFIG_DIR", saved);

    QCOMPARE(configDir, dir);
    QCOMPARE(filePath, dir + QStringLiteral("/preferences.json"));
    // Only the ending is compared, since the folder before it depends on the machine and user.
    QVERIFY(unset.endsWith(QStringLiteral("/wendrift")));
    QVERIFY(unset != dir);
}

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
