#include "qml_setup.h"

#include "support/logging.h"
#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace wendrift {

namespace {

const QString moduleRoot = QStringLiteral("qrc:/qt/qml/Wendrift/");
const QString fontFolder = QStringLiteral(":/qt/qml/Wendrift/fonts");

// The fonts are copied from the npm packages into the module at build time. A build made
// without them still runs: text falls back to the system's sans-serif font and icons are
// left out (Theme checks which families exist).
void loadBundledFonts() {
    const QStringList files = QDir(fontFolder).entryList({QStringLiteral("*.woff2")}, QDir::Files);
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(fontFolder + QLatin1Char('/') + file) < 0)
            qCWarning(lcApp).noquote() << "[Fonts] Could not load" << file;
    }
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Poppins")))
        qCWarning(lcApp).noquote() << "[Fonts] Poppins is not bundled; text uses the system font";
    else
        QGuiApplication::setFont(QFont(QStringLiteral("Poppins")));
    if (!families.contains(QStringLiteral("Material Icons")))
        qCWarning(lcApp).noquote()
            << "[Fonts] The Material icon font is not bundled; icons are left out";
}

// Fonts and the controls style belong to the process; the style must be set before any
// engine loads Qt Quick Controls, and only once.
void setUpProcess() {
    loadBundledFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

} // namespace

void setUpQmlEngine(QQmlEngine &engine) {
    static const bool processReady = (setUpProcess(), true);
    Q_UNUSED(processReady);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

QUrl moduleFileUrl(const QString &file) {
    return QUrl(moduleRoot + file);
}

} // namespace wendrift
