// The app in the language of the environment (LANG and the others, set by ctest), as the host
// starts it: a right-to-left language lays the screens and dialogs out mirrored, a
// left-to-right one as they are drawn; no label is cut short at the smallest window size.
#include "app.h"
#include "config/preference_keys.h"
#include "support/translations.h"
#include "ui_fixture.h"
#include "view_driver.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

using namespace wendrift;
using namespace wendrift::test;

namespace {

qreal centreX(const QQuickItem &item) {
    return item.mapToScene(QPointF(item.width() / 2, 0)).x();
}

// Whether the item lies inside the one of that name.
bool inside(const QQuickItem *item, const QString &objectName) {
    for (; item; item = item->parentItem()) {
        if (item->objectName() == objectName)
            return true;
    }
    return false;
}

// The shown texts below the item that are cut short. The save folder's path may be longer
// than any window: its card shortens it by design.
QStringList cutTexts(QQuickItem *root) {
    QStringList cut;
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        // A dialog not yet opened holds its texts outside the window.
        if (!item->inherits("QQuickText") || !item->window() || !item->isVisible() ||
            drawnOpacity(item) == 0)
            continue;
        if (item->property("truncated").toBool() &&
            !inside(item, QStringLiteral("saveLocationCard")))
            cut << item->property("text").toString();
    }
    return cut;
}

// The app as the host starts it, shown in a window of the given size: past its first start,
// unless told otherwise.
struct RunningApp {
    explicit RunningApp(QSize size, bool firstStart = false)
        : platform(platformIn(dir)), app(platformFor(firstStart), testConfig()),
          view(&app.engine(), nullptr) {
        view.resize(size);
        app.start(view);
        view.show();
    }

    PlatformServices &platformFor(bool firstStart) {
        platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, !firstStart);
        return platform;
    }

    // Once the window has gone, the app shuts down before it is destroyed.
    struct Shutdown {
        App &app;
        ~Shutdown() { QCoro::waitFor(app.shutdown()); }
    };

    QTemporaryDir dir;
    PlatformServices platform;
    App app;
    Shutdown shutdown{app};
    QQuickView view;
};

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    // What the environment asks for, as the host takes it.
    const bool m_rtl = QLocale::system().textDirection() == Qt::RightToLeft;

private slots:
    void initTestCase() {
        installTranslations();
        QCOMPARE(QGuiApplication::layoutDirection(), m_rtl ? Qt::RightToLeft : Qt::LeftToRight);
    }

    // On the home screen the settings button sits at the end of the title row and the Receive
    // tab before the Send tab, in the reading direction; so do the buttons of a dialog.
    void mirroredInRightToLeft() {
        RunningApp running(QSize(420, 820));
        QQuickView &view = running.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(settledItem(view, QStringLiteral("homeScreen")), 15000);

        // "Before" in the reading direction: left of it, or right of it in a mirrored layout.
        const auto before = [this](const QQuickItem &first, const QQuickItem &second) {
            return m_rtl ? centreX(first) > centreX(second) : centreX(first) < centreX(second);
        };
        QQuickItem *settings = settledItem(view, QStringLiteral("settingsButton"));
        QQuickItem *receiveTab = settledItem(view, QStringLiteral("tab0"));
        QQuickItem *sendTab = settledItem(view, QStringLiteral("tab1"));
        QVERIFY(settings && receiveTab && sendTab);
        QVERIFY2(m_rtl ? centreX(*settings) < view.width() / 2.0
                       : centreX(*settings) > view.width() / 2.0,
                 qPrintable(QString::number(centreX(*settings))));
        QVERIFY(before(*receiveTab, *sendTab));
        // The pill's indicator lies under the shown tab.
        QQuickItem *indicator = settledItem(view, QStringLiteral("pillIndicator"));
        QVERIFY(indicator);
        const QQuickItem *shownTab =
            receiveTab->property("selected").toBool() ? receiveTab : sendTab;
        QVERIFY(qAbs(centreX(*indicator) - centreX(*shownTab)) < shownTab->width() / 4);

        // The page in view is the shown tab's, whichever way the pages run.
        const auto inView = [&view](const QString &name) {
            const QQuickItem *item = shownItem(view, name);
            return item && centreX(*item) > 0 && centreX(*item) < view.width();
        };
        QVERIFY(receiveTab->property("selected").toBool());
        QVERIFY(inView(QStringLiteral("ownCode")));
        QVERIFY(!inView(QStringLiteral("sendToAddress")));

        QVERIFY(click(view, QStringLiteral("tab1")));
        QTRY_VERIFY(inView(QStringLiteral("sendToAddress")));
        QTRY_VERIFY(!inView(QStringLiteral("ownCode")));
        QVERIFY(click(view, QStringLiteral("sendToAddress")));
        QQuickItem *cancel = settledItem(view, QStringLiteral("addressCancel"));
        QQuickItem *send = settledItem(view, QStringLiteral("addressSend"));
        QVERIFY(cancel && send);
        QVERIFY(before(*cancel, *send));
        QQuickItem *field = settledItem(view, QStringLiteral("addressField"));
        QVERIFY(field);
        // The dialog's buttons keep to its end edge: the right one, or the left one mirrored.
        QVERIFY(m_rtl ? centreX(*send) < centreX(*field) : centreX(*send) > centreX(*field));
    }

    // The first start's Skip sits at the top corner where the reading ends.
    void onboardingMirrored() {
        RunningApp running(QSize(420, 820), true);
        QQuickView &view = running.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem *skip = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((skip = settledItem(view, QStringLiteral("skipButton"))), 15000);
        QVERIFY2(m_rtl ? centreX(*skip) < view.width() / 2.0 : centreX(*skip) > view.width() / 2.0,
                 qPrintable(QString::number(centreX(*skip))));
    }

    // At 360×600 the home screen and the settings show every label whole.
    void noLabelCutShort() {
        RunningApp running(QSize(360, 600));
        QQuickView &view = running.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem *home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((home = settledItem(view, QStringLiteral("homeScreen"))), 15000);
        QStringList cut = cutTexts(home);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));

        QVERIFY(click(view, QStringLiteral("settingsButton")));
        QQuickItem *settings = settledItem(view, QStringLiteral("settingsScreen"));
        QVERIFY(settings);
        cut = cutTexts(settings);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TestLanguages)

#include "tst_languages.moc"
