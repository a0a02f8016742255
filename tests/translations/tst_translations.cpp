// The translation catalogues are complete: every text of the sources is in each one,
// finished, with as many plural forms as its language has and the same placeholders.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Compares a message list taken fresh from the sources with each shipped catalogue. initTestCase()
// runs first, extracting that list with lupdate and keeping it in m_sources; complete() then runs
// once for each catalogue file and reads it through the same readCatalogue(), so both sides have
// the same shape. Messages are matched by keyOf(), while placeholders() and pluralForms() say what
// a matched translation must contain. The check goes both ways, finding texts a catalogue lacks
// and entries the sources no longer have.
struct Message {
    QString context;
    QString source;
    bool numerus = false;
    QString type; // of the translation: "unfinished", "vanished", "obsolete" or none
    QStringList translations;
};

// Streams through the XML, filling one Message from its start tag on and appending it at its end
// tag. A file that can't be opened gives an empty list and leaves language untouched.
QList<Message> readCatalogue(const QString &path, QString *language = nullptr) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    Message message;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("message"))
            messages.append(message);
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS") && language)
            *language = xml.attributes().value(QLatin1String("language")).toString();
        else if (name == QLatin1String("name"))
            context = xml.readElementText();
        else if (name == QLatin1String("message"))
            message = {context,
                       {},
                       xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
        else if (name == QLatin1String("source"))
            message.source = xml.readElementText();
        else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural message keeps its texts in numerusform children, and readElementText()
            // raises an error on child elements, so those are read one by one in the branch below.
            if (!message.numerus)
                message.translations = {xml.readElementText()};
        } else if (name == QLatin1String("numerusform")) {
            message.translations.append(xml.readElementText());
        }
    }
    return messages;
}

// The separator keeps the two parts apart: without it, "ab" + "c" and "a" + "bc" would give the
// same key.
QString keyOf(const Message &message) {
    return message.context + QLatin1Char('\x1f') + message.source;
}

// The %1…%9 a text uses, whether written %1 or, for the locale's digits, %L1.
QSet<QString> placeholders(const QString &text) {
    // Captures the digit alone, so "%L1" and "%1" both give "1". As the result is a set, a
    // translation may reorder or repeat its markers; "%n" doesn't count.
    static const QRegularExpression marker(QStringLiteral("%L?([1-9])"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.insert(match.captured(1));
    return found;
}

int pluralForms(const QString &language) {
    // The prefix also takes in regional codes such as "ar_EG".
    if (language.startsWith(QLatin1String("ar")))
        return 6;
    return 2; // German and English: one and many
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private:
    QList<Message> m_sources;

private slots:
    void initTestCase() {
        // What lupdate finds in the sources now, in a catalogue of its own.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fresh = dir.filePath(QStringLiteral("fresh_de.ts"));
        QProcess lupdate;
        lupdate.start(QStringLiteral(LUPDATE),
                      {QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(SOURCE_DIR "/src"), QStringLiteral("-ts"), fresh});
        // Also false if lupdate could not be started, not just when the two minutes run out.
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        // Must be read before this function returns, as the temporary directory is deleted with
        // dir.
        m_sources = readCatalogue(fresh);
        // An unreadable file yields an empty list, so a minimum size stops the run here instead of
        // comparing against next to nothing.
        QVERIFY(m_sources.size() > 100);
    }

    void complete_data() {
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(SOURCE_DIR "/translations"));
        const QStringList catalogues = dir.entryList({QStringLiteral("*.ts")}, QDir::Files);
        // A wrong or empty folder would produce no rows to test; these two checks make that a
        // failure.
        QVERIFY(catalogues.contains(QStringLiteral("wendrift_en.ts")));
        QVERIFY(catalogues.size() >= 3);
        for (const QString &name : catalogues)
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }

    void complete() {
        QFETCH(QString, file);
        QString language;
        const QList<Message> messages = readCatalogue(file, &language);
        // English is the sources' own language: its catalogue holds the plural forms only.
        const bool pluralsOnly = file.endsWith(QLatin1String("_en.ts"));

        QHash<QString, Message> byKey;
        for (const Message &message : messages)
            byKey.insert(keyOf(message), message);
        // Collected rather than failing at the first, so one run lists them together.
        QStringList problems;
        for (const Message &wanted : std::as_const(m_sources)) {
            if (pluralsOnly && !wanted.numerus)
                continue;
            const auto found = byKey.constFind(keyOf(wanted));
            if (found == byKey.cend()) {
                problems << QStringLiteral("missing: %1 \"%2\"").arg(wanted.context, wanted.source);
                continue;
            }
            const Message &message = *found;
            const QString where = QStringLiteral("%1 \"%2\"").arg(message.context, message.source);
            if (!message.type.isEmpty())
                problems << QStringLiteral("%1: %2").arg(message.type, where);
            // A plain message counts as one form. A German plural with a single numerusform is
            // reported as "1 forms instead of 2".
            const int forms = message.numerus ? pluralForms(language) : 1;
            // The text goes in last because a source may itself contain "%1", which a later arg()
            // would replace.
            if (message.translations.size() != forms)
                problems << QStringLiteral("%1 forms instead of %2: %3")
                                .arg(message.translations.size())
                                .arg(forms)
                                .arg(where);
            for (const QString &translation : message.translations) {
                if (translation.trimmed().isEmpty())
                    problems << QStringLiteral("empty: ") + where;
                else if (placeholders(translation) != placeholders(message.source))
                    problems << QStringLiteral("placeholders differ: %1 -> \"%2\"")
                                    .arg(where, translation);
            }
        }
        // Built from the plain texts too, even for English, so an entry there that isn't plural
        // but still exists in the sources is not reported as gone.
        QSet<QString> current;
        for (const Message &wanted : std::as_const(m_sources))
            current.insert(keyOf(wanted));
        for (const Message &message : messages) {
            if (!current.contains(keyOf(message)))
                problems << QStringLiteral("no longer in the sources: %1 \"%2\"")
                                .arg(message.context, message.source);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTranslations)

#include "tst_translations.moc"
