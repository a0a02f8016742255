// The contrast of every text style against what it is drawn on, in both themes, computed
// from the Theme's own colours: at least 4.5:1, or 3:1 for large text (24 px, or 18.66 px
// bold). The pairs whose colours the design fixes exactly, faint as some are, are listed apart
// and printed with their ratio.
#include "qml_setup.h"
#include "ui_fixture.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cmath>
#include <memory>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// A text in a style, in its own colour or the one the screen gives it, over the layers it is
// drawn on, the bottom one first; all as QML expressions over the Theme.
struct Pairing {
    const char *place;
    const char *style;
    const char *colour; // empty: the style's
    QStringList layers;
};

const QList<Pairing> pairings{
    // Home screen, its tabs and the Send tab's tiles.
    {"app title", "appTitle", "", {"Theme.background"}},
    {"tab heading", "titleMedium", "", {"Theme.background"}},
    {"body text", "bodyLarge", "", {"Theme.background"}},
    {"placeholder hint", "captionMuted", "", {"Theme.background"}},
    {"\"Your code\"", "codeLabel", "", {"Theme.background"}},
    {"own code chip", "deviceCode", "", {"Theme.background", "Theme.withAlpha(Theme.brand, 0.12)"}},
    {"tab not shown", "tabLabel", "", {"Theme.surface"}},
    {"tab shown", "tabLabel", "Theme.background", {"Theme.text"}},
    {"device tile name", "tileTitle", "", {"Theme.surface"}},
    {"device tile code", "tileCode", "", {"Theme.surface", "Theme.withAlpha(Theme.brand, 0.10)"}},
    {"blocked mark", "blockedMark", "", {"Theme.surface"}},
    {"no-peers title", "placeholderTitle", "", {"Theme.background"}},
    {"send to address", "textButtonLabel", "Theme.brandText", {"Theme.background"}},
    {"pending-files banner",
     "bannerText",
     "",
     {"Theme.background", "Theme.withAlpha(Theme.brand, 0.10)"}},
    {"banner notice", "fieldError", "", {"Theme.background", "Theme.withAlpha(Theme.brand, 0.10)"}},
    // Dialogs.
    {"dialog title", "dialogTitle", "", {"Theme.surface"}},
    {"dialog text", "bodyMedium", "", {"Theme.surface"}},
    {"dialog detail", "bodySmall", "", {"Theme.surface"}},
    {"accept dialog file name", "dialogFileName", "", {"Theme.surface"}},
    {"accept dialog fact label", "infoLabel", "", {"Theme.surface"}},
    {"accept dialog fact value", "infoValue", "", {"Theme.surface"}},
    {"decline", "labelLarge", "Theme.danger", {"Theme.surface"}},
    {"always accept", "textButtonLabel", "Theme.brandText", {"Theme.surface"}},
    {"block this device", "textButtonLabel", "Theme.dangerText", {"Theme.surface"}},
    {"free-space warning",
     "labelLarge",
     "",
     {"Theme.surface", "Theme.withAlpha(Theme.warning, 0.14)"}},
    {"filled button", "filledButtonLabel", "", {"Theme.brand"}},
    {"tip number", "tipNumber", "", {"Theme.surface", "Theme.withAlpha(Theme.brand, 0.12)"}},
    {"tip", "tipText", "", {"Theme.surface"}},
    {"field error", "fieldError", "", {"Theme.surface"}},
    // Receive and send screens, transfer cards.
    {"receive header", "headerTitle", "", {"Theme.background"}},
    {"receive caption", "caption", "", {"Theme.background"}},
    {"receive footer", "captionMuted", "", {"Theme.background"}},
    {"receive count", "bodySmallStrong", "", {"Theme.background"}},
    {"card file name", "titleMedium", "", {"Theme.surface"}},
    {"card detail", "bodySmall", "", {"Theme.surface"}},
    {"card speed", "bodySmall", "Theme.accent", {"Theme.surface"}},
    {"file zone title", "zoneTitle", "", {"Theme.surface"}},
    {"file zone hint", "captionMuted", "", {"Theme.surface"}},
    {"file list heading", "titleSmall", "", {"Theme.surface"}},
    {"selected count", "selectionCount", "", {"Theme.surface"}},
    {"file row", "fileRowName", "", {"Theme.background"}},
    {"file row size", "bodySmall", "", {"Theme.background"}},
    {"selected file row",
     "fileRowNameSelected",
     "",
     {"Theme.surface", "Theme.withAlpha(Theme.brand, 0.10)"}},
    {"send button", "pillButtonLabel", "Theme.background", {"Theme.text"}},
    {"send button, nothing chosen", "pillButtonLabel", "Theme.muted", {"Theme.border"}},
    {"cancel button",
     "pillButtonLabel",
     "Theme.danger",
     {"Theme.background", "Theme.withAlpha(Theme.danger, 0.12)"}},
    {"done button",
     "pillButtonLabel",
     "Theme.success",
     {"Theme.background", "Theme.withAlpha(Theme.success, 0.12)"}},
    // Settings and About.
    {"section title", "sectionTitle", "", {"Theme.background"}},
    {"theme tile", "themeTileLabel", "Theme.secondary", {"Theme.surface"}},
    {"theme tile chosen", "themeTileLabelSelected", "", {"Theme.surface"}},
    {"card detail line", "cardDetail", "", {"Theme.surface"}},
    {"card title", "titleMedium", "", {"Theme.surface"}},
    {"outline button", "outlineButtonLabel", "", {"Theme.surface"}},
    {"device name", "deviceNameValue", "", {"Theme.surface"}},
    {"info box label", "titleSmall", "", {"Theme.surface"}},
    {"info box value", "infoBoxValue", "", {"Theme.surface"}},
    {"devices caveat", "bodyMedium", "", {"Theme.background"}},
    {"auto-accept limit", "labelLarge", "", {"Theme.surface"}},
    {"choice", "labelLarge", "", {"Theme.surface", "Theme.background"}},
    {"device row name", "tileTitle", "", {"Theme.surface"}},
    {"device row code", "tileCode", "Theme.brandText", {"Theme.surface"}},
    {"device row last seen", "bodyMedium", "", {"Theme.surface"}},
    {"text button", "textButtonLabel", "", {"Theme.surface"}},
    {"product name", "productName", "", {"Theme.surface"}},
    {"version pill", "versionLabel", "", {"Theme.surface", "Theme.withAlpha(Theme.brand, 0.12)"}},
    {"feature pill, accent",
     "pillLabel",
     "Theme.accent",
     {"Theme.surface", "Theme.withAlpha(Theme.accent, 0.1)"}},
    {"feature pill, success",
     "pillLabel",
     "Theme.success",
     {"Theme.surface", "Theme.withAlpha(Theme.success, 0.1)"}},
    {"feature pill, orange",
     "pillLabel",
     "Theme.orange",
     {"Theme.surface", "Theme.withAlpha(Theme.orange, 0.1)"}},
    {"site banner title",
     "bannerTitle",
     "",
     {"Theme.surface", "Theme.withAlpha(Theme.brand, 0.1)"}},
    {"site banner host", "bannerHost", "", {"Theme.surface", "Theme.withAlpha(Theme.brand, 0.1)"}},
    {"visit button", "visitLabel", "", {"Theme.brand"}},
    {"link", "link", "", {"Theme.surface"}},
    {"about footer", "captionMuted", "", {"Theme.surface"}},
    // History.
    {"history title", "appTitle", "", {"Theme.background"}},
    {"clear all", "dangerTextButtonLabel", "", {"Theme.background"}},
    {"history peer", "historyPeerName", "", {"Theme.surface"}},
    {"history line", "bodyMedium", "", {"Theme.surface"}},
    {"history detail", "bodySmall", "", {"Theme.surface"}},
    {"status done",
     "statusChipLabel",
     "Theme.success",
     {"Theme.surface", "Theme.withAlpha(Theme.success, 0.12)"}},
    {"status failed",
     "statusChipLabel",
     "Theme.danger",
     {"Theme.surface", "Theme.withAlpha(Theme.danger, 0.12)"}},
    {"status pending",
     "statusChipLabel",
     "",
     {"Theme.surface", "Theme.withAlpha(Theme.neutral, 0.12)"}},
    {"empty history", "emptyStateTitle", "", {"Theme.background"}},
    {"question title", "compactDialogTitle", "", {"Theme.surface"}},
    // Snack bars.
    {"snack bar", "snackBarText", "", {"Theme.snackBarFill"}},
    {"snack bar title on success", "snackBarTitle", "Theme.textOnSuccess", {"Theme.success"}},
    {"snack bar detail on success", "snackBarDetail", "Theme.textOnSuccess", {"Theme.success"}},
    {"snack bar title on danger", "snackBarTitle", "", {"Theme.danger"}},
    {"snack bar detail on danger", "snackBarDetail", "", {"Theme.danger"}},
    // Splash, onboarding, drop overlay.
    {"splash title", "splashTitle", "", {"Theme.dark.background"}},
    {"splash tagline", "splashTagline", "", {"Theme.dark.background"}},
    {"splash status", "splashStatus", "", {"Theme.dark.background"}},
    {"start-up failure, continue anyway",
     "textButtonLabel",
     "Theme.brandTextDark",
     {"Theme.dark.surface"}},
    {"onboarding title", "onboardingTitle", "", {"Theme.background"}},
    {"onboarding text", "onboardingBody", "", {"Theme.background"}},
    {"onboarding button", "onboardingButtonLabel", "", {"Theme.brand"}},
    {"drop title", "dropTitle", "", {"Theme.background", "Theme.dropTint", "Theme.dropCardFill"}},
    {"drop caption",
     "dropCaption",
     "",
     {"Theme.background", "Theme.dropTint", "Theme.dropCardFill"}},
    {"drop title, hovering",
     "dropTitleHovering",
     "",
     {"Theme.background", "Theme.dropTintHovering", "Theme.dropCardFillHovering"}},
};

// A pair below the threshold that stays, since the design fixes both the text's colour and
// what it is drawn on; in one theme or, without one, in both. Each names the files that
// draw it, which name its style and colour.
struct SetExactly {
    const char *place;
    const char *theme;
    QStringList drawnIn;
};

const QList<SetExactly> setExactly{
    // Hints and the smallest text: the design fixes them in the muted colour, on the page
    // or on a card.
    {"placeholder hint", "", {"widgets/ReceivePlaceholder.qml", "widgets/NoPeersPlaceholder.qml"}},
    {"\"Your code\"", "", {"screens/ReceiveTab.qml"}},
    {"dialog detail", "", {"widgets/AcceptDialog.qml"}},
    {"receive footer", "", {"screens/ReceiveScreen.qml"}},
    {"card detail", "", {"widgets/TransferCard.qml"}},
    {"file zone hint", "", {"widgets/EmptyFileZone.qml"}},
    {"file row size", "", {"widgets/FileList.qml"}},
    {"card detail line", "", {"widgets/SaveLocationCard.qml"}},
    {"about footer", "", {"widgets/AboutSection.qml"}},
    {"history detail", "", {"widgets/HistoryRow.qml"}},
    // The disabled send button: muted on the border colour.
    {"send button, nothing chosen", "", {"widgets/SendButton.qml"}},
    // White on the brand: filled buttons, the onboarding's button and "Visit".
    {"filled button", "", {"widgets/FilledButton.qml"}},
    {"onboarding button", "", {"widgets/OnboardingButton.qml"}},
    {"visit button", "", {"widgets/AboutSection.qml"}},
    // White on danger: the failure snack bars.
    {"snack bar title on danger", "", {"widgets/SnackBar.qml"}},
    {"snack bar detail on danger", "", {"widgets/SnackBar.qml"}},
    // The brand on the page, on cards and on its own tints: the code chips, the tips'
    // numbers, the selection, text buttons, the version pill and the site banner.
    {"own code chip", "", {"screens/ReceiveTab.qml"}},
    {"device tile code", "", {"widgets/DeviceTile.qml"}},
    {"tip number", "", {"widgets/TroubleshootingDialog.qml"}},
    {"selected count", "", {"widgets/FileList.qml"}},
    {"selected file row", "", {"widgets/FileList.qml"}},
    {"text button", "", {"widgets/TextButton.qml"}},
    {"version pill", "", {"widgets/AboutSection.qml"}},
    {"site banner title", "", {"widgets/AboutSection.qml"}},
    // The web site's host, the brand at 65 % under the banner's title.
    {"site banner host", "", {"widgets/AboutSection.qml"}},
    // Status colours on white and on their own tints: danger for "Decline" and "Clear all",
    // the card's speed and the links in the accent, the cancel and done buttons, the feature
    // pills and the history's status chips. In the dark theme they read well enough, but
    // for the pending chip's grey.
    {"decline", "light", {"widgets/AcceptDialog.qml"}},
    {"clear all", "light", {"screens/HistoryScreen.qml"}},
    {"card speed", "light", {"widgets/TransferCard.qml"}},
    {"link", "light", {"widgets/AboutSection.qml"}},
    {"cancel button", "light", {"widgets/CancelButton.qml"}},
    {"done button", "light", {"widgets/DoneButton.qml", "widgets/PillButton.qml"}},
    {"feature pill, accent", "light", {"widgets/AboutSection.qml", "widgets/TechPill.qml"}},
    {"feature pill, success", "light", {"widgets/AboutSection.qml", "widgets/TechPill.qml"}},
    {"feature pill, orange", "light", {"widgets/AboutSection.qml", "widgets/TechPill.qml"}},
    {"status done", "light", {"widgets/StatusChip.qml", "widgets/ToneColor.qml"}},
    {"status failed", "light", {"widgets/StatusChip.qml", "widgets/ToneColor.qml"}},
    {"status pending", "dark", {"widgets/StatusChip.qml", "widgets/ToneColor.qml"}},
    // The splash's "Connecting…", its grey at 60 % under the pulsing dots.
    {"splash status", "", {"screens/SplashScreen.qml"}},
    // The drop overlay: its own blue while a drop hovers, and "Folders supported" at 42 %.
    {"drop title, hovering", "", {"widgets/DragDropOverlay.qml"}},
    {"drop caption", "", {"widgets/DragDropOverlay.qml"}},
};

const SetExactly *exceptionFor(const QString &place, const QString &theme) {
    for (const SetExactly &pair : setExactly) {
        if (place == QLatin1String(pair.place) &&
            (*pair.theme == 0 || theme == QLatin1String(pair.theme)))
            return &pair;
    }
    return nullptr;
}

const Pairing *pairingAt(const QString &place) {
    for (const Pairing &pairing : pairings) {
        if (place == QLatin1String(pairing.place))
            return &pairing;
    }
    return nullptr;
}

// The colour a translucent colour makes over an opaque one.
QColor over(const QColor &top, const QColor &bottom) {
    const auto mix = [&](double a, double b) { return a * top.alphaF() + b * (1 - top.alphaF()); };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())),
                            float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

double luminance(const QColor &colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The app's QML module over real services whose stored theme mode is the one asked for, so
// that the Theme starts in it.
struct ThemeIn {
    explicit ThemeIn(const QString &mode) {
        services.store->setText(PreferenceKeys::themeMode, mode);
        services.settings.load();
        setUpQmlEngine(engine);
        services.registry.attachTo(engine);
    }

    // An object with these property declarations, which see the Theme; nothing and a warning
    // when it cannot be made.
    std::unique_ptr<QObject> evaluate(const QStringList &properties) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Wendrift\nQtObject {\n%1\n}\n")
                              .arg(properties.join(QLatin1Char('\n')))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/qt/qml/contrast.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning().noquote() << component.errorString();
        return object;
    }

    ServicesFixture services;
    QQmlEngine engine;
};

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void textOnItsBackground_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QStringList>("layers");
        for (const char *theme : {"light", "dark"}) {
            for (const Pairing &pairing : pairings) {
                QTest::addRow("%s, %s", pairing.place, theme)
                    << QString::fromUtf8(pairing.place) << QString::fromLatin1(theme)
                    << QString::fromLatin1(pairing.style) << QString::fromLatin1(pairing.colour)
                    << pairing.layers;
            }
        }
    }

    void textOnItsBackground() {
        QFETCH(QString, place);
        QFETCH(QString, theme);
        QFETCH(QString, style);
        QFETCH(QString, colour);
        QFETCH(QStringList, layers);
        ThemeIn themed(theme);
        const QString textStyle = QStringLiteral("Theme.") + style;
        QStringList properties{
            QStringLiteral("property bool isDark: Theme.isDark"),
            QStringLiteral("property int size: %1.size").arg(textStyle),
            QStringLiteral("property int weight: %1.weight").arg(textStyle),
            QStringLiteral("property color text: %1")
                .arg(colour.isEmpty() ? textStyle + QStringLiteral(".color") : colour)};
        for (qsizetype i = 0; i < layers.size(); ++i)
            properties << QStringLiteral("property color layer%1: %2").arg(i).arg(layers[i]);
        const std::unique_ptr<QObject> values = themed.evaluate(properties);
        QVERIFY(values);
        QCOMPARE(values->property("isDark").toBool(), theme == u"dark");

        const auto layer = [&values](qsizetype i) {
            return values->property(qPrintable(QStringLiteral("layer%1").arg(i))).value<QColor>();
        };
        QColor background = layer(0);
        QVERIFY2(background.alpha() == 255, "the bottom layer must be opaque");
        for (qsizetype i = 1; i < layers.size(); ++i)
            background = over(layer(i), background);
        const QColor text = over(values->property("text").value<QColor>(), background);
        const double ratio = contrast(text, background);
        const int size = values->property("size").toInt();
        const bool bold = values->property("weight").toInt() >= QFont::Bold;
        const double needed = size >= 24 || (bold && size >= 18.66) ? 3.0 : 4.5;

        const QString measured =
            QStringLiteral("%1 on %2: %3:1 (%4 px%5, needs %6:1)")
                .arg(text.name(QColor::HexRgb), background.name(QColor::HexRgb))
                .arg(ratio, 0, 'f', 2)
                .arg(size)
                .arg(bold ? QStringLiteral(" bold") : QString())
                .arg(needed, 0, 'f', 1);
        if (exceptionFor(place, theme)) {
            qInfo().noquote() << "set exactly:" << measured;
            QVERIFY2(ratio < needed, "reads well enough now: no longer an exception");
            return;
        }
        QVERIFY2(ratio >= needed, qPrintable(measured));
    }

    // Each exception is a pair of the table in its theme, and its files still draw the text
    // in that style and colour.
    void exceptionIsDrawn_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStringList>("drawnIn");
        for (const SetExactly &pair : setExactly) {
            QTest::addRow("%s%s%s", pair.place, *pair.theme ? ", " : "", pair.theme)
                << QString::fromUtf8(pair.place) << QString::fromLatin1(pair.theme) << pair.drawnIn;
        }
    }

    void exceptionIsDrawn() {
        QFETCH(QString, place);
        QFETCH(QString, theme);
        QFETCH(QStringList, drawnIn);
        const Pairing *pairing = pairingAt(place);
        QVERIFY2(pairing, "names no pair of the table");
        QVERIFY(theme.isEmpty() || theme == u"light" || theme == u"dark");

        QString sources;
        for (const QString &path : drawnIn) {
            QFile file(QStringLiteral(":/qt/qml/Wendrift/") + path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            sources += QString::fromUtf8(file.readAll());
        }
        const QString style = QStringLiteral("Theme.") + QLatin1String(pairing->style);
        QVERIFY2(sources.contains(style), qPrintable(style));
        QVERIFY2(sources.contains(QLatin1String(pairing->colour)), pairing->colour);
    }
};

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
