#include "support/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace wendrift {

namespace {

// Qt turns the application's layout around when this reads "RTL" in the installed language.
//: "LTR" for a language written left to right, "RTL" for one written right to left.
[[maybe_unused]] const char *const layoutDirection =
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

void install(const QLocale &locale, const QString &name, const QString &folder) {
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void installTranslations(const QLocale &locale) {
    // Numbers, sizes and dates follow the user's locale. "C" and "POSIX" name no language:
    // they get the English of the United States, as the texts are written.
    if (locale.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    else
        QLocale::setDefault(locale);

    const QString builtIn = QStringLiteral(":/i18n");
    install(QLocale(QLocale::English), QStringLiteral("wendrift"), builtIn);
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return;
    install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    install(locale, QStringLiteral("wendrift"), builtIn);
}

} // namespace wendrift
