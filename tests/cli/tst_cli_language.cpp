// wendrift-cli speaks the user's language, chosen as usual by LANGUAGE, LC_ALL, LC_MESSAGES
// and LANG: its help, its output and its errors, with English where none is set.
#include "config/preference_keys.h"
#include "platform/json_preference_store.h"
#include "transfer/transfer_item.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The defaults describe a run that did not finish. An exit code of -1 matches neither the 0 nor
// the 2 the tests expect, so a timeout fails the first comparison.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The real program with only these locale variables set.
Run run(const QStringList &arguments, const QStringList &locale, const QString &configDir) {
    // The rest of the system environment is kept because the program may need it to start. The
    // locale variables are taken out first, so the machine running the tests cannot influence the
    // language or the number format.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
        environment.remove(QString::fromLatin1(name));
    // The name is the part before the first '=' and the value is everything after it:
    // "LANG=de_AT.UTF-8" sets LANG to "de_AT.UTF-8".
    for (const QString &setting : locale)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    // Each test passes its own temporary folder, so the program reads neither the user's
    // preferences nor those of another row.
    environment.insert(QStringLiteral("WENDRIFT_CONFIG_DIR"), configDir);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WENDRIFT_CLI), arguments);
    // After 30 seconds the run is given up with the default Run; the QProcess destructor then
    // kills a program that is still running.
    if (!process.waitForFinished(30000))
        return {};
    // Both streams are decoded as UTF-8, which the German and Arabic texts need to compare equal.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void speaksTheLanguage_data() {
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<QString>("help");    // how --help begins
        QTest::addColumn<QString>("empty");   // what history says without records
        QTest::addColumn<QString>("unknown"); // the error of an unknown command
        QTest::addColumn<QString>("tryHelp"); // the line after it

        // The four texts of each language stand in the order of the columns: help, empty history,
        // unknown command, hint. The row helper below hands them over by index, so a change of
        // order must be made in all three arrays.
        const QString english[] = {
            "Usage: wendrift-cli [--config-dir DIR]", "No transfers yet.\n",
            "wendrift-cli: unknown command 'fly': use devices, receive, send, history or doctor\n",
            "Try 'wendrift-cli --help'.\n"};
        const QString german[] = {
            "Aufruf: wendrift-cli [--config-dir ORDNER]", "Noch keine Übertragungen.\n",
            "wendrift-cli: unbekannter Befehl 'fly': verwende devices, receive, send, history "
            "oder doctor\n",
            "Siehe 'wendrift-cli --help'.\n"};
        const QString arabic[] = {
            "الاستخدام: wendrift-cli [--config-dir مجلد]", "لا توجد عمليات نقل بعد.\n",
            "wendrift-cli: أمر غير معروف 'fly': استخدم devices أو receive أو send أو history أو "
            "doctor\n",
            "جرّب 'wendrift-cli --help'.\n"};
        // Taking the array by reference with its size makes a table with fewer or more than four
        // texts a compile error.
        const auto row = [](const char *name, const QStringList &locale, const QString(&texts)[4]) {
            QTest::newRow(name) << locale << texts[0] << texts[1] << texts[2] << texts[3];
        };
        // With no setting given, every variable that run() removes stays unset, and the program
        // falls back to English.
        row("nothing set", {}, english);
        row("C", {"LANG=C"}, english);
        row("English", {"LANG=en_GB.UTF-8"}, english);
        row("LANG German", {"LANG=de_DE.UTF-8"}, german);
        // The region does not matter here: de_AT gets the same texts as de_DE.
        row("LANG Austrian German", {"LANG=de_AT.UTF-8"}, german);
        row("LC_MESSAGES over LANG", {"LANG=en_US.UTF-8", "LC_MESSAGES=de_DE.UTF-8"}, german);
        // LC_ALL wins although LANG names another language that has a translation, so a wrong
        // order would show German.
        row("LC_ALL over the others", {"LANG=de_DE.UTF-8", "LC_ALL=ar_EG.UTF-8"}, arabic);
        row("LANG Arabic", {"LANG=ar_SA.UTF-8"}, arabic);
        // An untranslated language ends in English, just as no setting does.
        row("a language without a translation", {"LANG=fi_FI.UTF-8"}, english);
    }

    void speaksTheLanguage() {
        QFETCH(QStringList, locale);
        QFETCH(QString, help);
        QTemporaryDir config;
        QVERIFY(config.isValid());

        // Only the start of the help is compared, so options can be added further down without
        // touching the rows.
        const Run helped = run({QStringLiteral("--help")}, locale, config.path());
        QCOMPARE(helped.exitCode, 0);
        QVERIFY2(helped.out.startsWith(help), qPrintable(helped.out));

        // The configuration folder is still without records. An empty history is a normal answer
        // on standard output with exit code 0, not an error.
        const Run history = run({QStringLiteral("history")}, locale, config.path());
        QCOMPARE(history.exitCode, 0);
        // QTEST fetches the "empty" column itself, so it needs no QFETCH.
        QTEST(history.out, "empty");

        const Run flying = run({QStringLiteral("fly")}, locale, config.path());
        QCOMPARE(flying.exitCode, 2);
        QFETCH(QString, unknown);
        QFETCH(QString, tryHelp);
        // The whole error stream is compared, so the error and the hint must come in this order
        // with nothing around them.
        QCOMPARE(flying.err, unknown + tryHelp);
    }

    // The history as stored: the record's size in the language's numbers, its status and
    // error (kept in English in the file) in the language's words, a count in its plural.
    void storedHistory_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("skipped");
        QTest::newRow("English")
            << "C.UTF-8"
            << "sent      failed      notes.txt  1.5 KB  to Studio (10.0.0.2): Receiver declined "
               "the request.\n"
            << "wendrift-cli: skipped 2 entries in the history that could not be read\n";
        QTest::newRow("German")
            << "de_DE.UTF-8"
            << "gesendet   fehlgeschlagen  notes.txt  1,5 KB  an Studio (10.0.0.2): Der Empfänger "
               "hat die Anfrage abgelehnt.\n"
            << "wendrift-cli: 2 Einträge im Verlauf übersprungen, die nicht gelesen werden "
               "konnten\n";
    }

    void storedHistory() {
        QFETCH(QString, lang);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // 1536 bytes are 1.5 times 1024, shown as "1.5 KB" in English and "1,5 KB" in German. The
        // error message is stored in English and must be translated when it is shown.
        const wendrift::TransferItem item({
            .id = QStringLiteral("1"),
            .fileName = QStringLiteral("notes.txt"),
            .fileSize = 1536,
            .direction = wendrift::TransferDirection::sending,
            .peerName = QStringLiteral("Studio"),
            .peerIp = QStringLiteral("10.0.0.2"),
            .status = wendrift::TransferStatus::failed,
            .errorMessage = QStringLiteral("Receiver declined the request."),
        });
        // The file must carry this name in the folder handed to run(), as that is where the
        // program looks for its history.
        wendrift::JsonPreferenceStore store(config.filePath(QStringLiteral("preferences.json")));
        // One good record is followed by text that is not JSON and by an object without any
        // fields. The last two are the 2 skipped entries in the expected message.
        store.setTextList(
            wendrift::PreferenceKeys::transferHistory,
            {QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact)),
             QStringLiteral("not a record"), QStringLiteral("{}")});

        const Run history = run({QStringLiteral("history")}, {"LANG=" + lang}, config.path());
        QCOMPARE(history.exitCode, 0);
        QFETCH(QString, line);
        // The record sets no start time, so the beginning of the line is left out of the
        // comparison.
        QVERIFY2(history.out.endsWith(line), qPrintable(history.out));
        // The note about skipped entries goes to the error stream and leaves the exit code at 0,
        // so the history on standard output stays free of it.
        QTEST(history.err, "skipped");
    }
};

QTEST_GUILESS_MAIN(LanguageTest)

#include "tst_cli_language.moc"
