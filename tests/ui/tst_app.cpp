// The composition root: the stored identity before the services, the theme from the first
// frame, and the launch paths through the real screens without a QML warning.
#include "app.h"
#include "controllers/app_services.h"
#include "identity/identity.h"
#include "ui_fixture.h"
#include "view_driver.h"

#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWheelEvent>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// Every warning the QML engine reports about our files.
class QmlWarnings {
public:
    explicit QmlWarnings(QQmlEngine &engine) {
        QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                         [this](const QList<QQmlError> &warnings) {
                             for (const QQmlError &warning : warnings)
                                 m_texts << warning.toString();
                         });
    }
    QString texts() const { return m_texts.join(QLatin1Char('\n')); }
    bool isEmpty() const { return m_texts.isEmpty(); }

private:
    QStringList m_texts;
};

// Turns the mouse wheel over the flickable, as a user scrolls down, until its end shows;
// answers whether it did.
bool scrollToEnd(QQuickView &view, QQuickItem *flickable) {
    const QPointF centre =
        flickable->mapToScene(QPointF(flickable->width() / 2, flickable->height() / 2));
    for (int turn = 0; turn < 40 && !flickable->property("atYEnd").toBool(); ++turn) {
        QWheelEvent wheel(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The window drops a wheel event stamped with the time of the one before it.
        wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
        QCoreApplication::sendEvent(&view, &wheel);
        QTest::qWait(50);
    }
    return QTest::qWaitFor([flickable] { return flickable->property("atYEnd").toBool(); });
}

// Clicks the middle of the item of that name inside a settled screen: screens below the
// top of the stack hold items of the same names. False when it is not shown there.
[[nodiscard]] bool clickWithin(QQuickView &view, QQuickItem *screen, const QString &objectName) {
    QQuickItem *item = findItem(screen, objectName);
    if (!item || !item->isVisible())
        return false;
    clickMiddle(view, *item);
    return true;
}

} // namespace

class TestApp : public QObject {
    Q_OBJECT

private slots:
    void identityBeforeTheServices_data() {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("storedFunName");
        QTest::addRow("first launch") << QString() << QString();
        QTest::addRow("identifier without a name") << "0123456789abcdef" << QString();
        QTest::addRow("empty name") << "0123456789abcdef"
                                    << "";
        QTest::addRow("both stored") << "0123456789abcdef"
                                     << "Zoro";
    }

    void identityBeforeTheServices() {
        QFETCH(QString, storedId);
        QFETCH(QString, storedFunName);
        QTemporaryDir dir;
        PlatformServices platform = platformIn(dir);
        if (!storedId.isNull())
            platform.preferences->setText(PreferenceKeys::deviceId, storedId);
        if (!storedFunName.isNull())
            platform.preferences->setText(PreferenceKeys::deviceFunName, storedFunName);

        App app(platform, testConfig());

        const auto shutdown = qScopeGuard([&] { QCoro::waitFor(app.shutdown()); });

        const QString id = platform.preferences->text(PreferenceKeys::deviceId).value_or(QString());
        if (storedId.isEmpty())
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(id).hasMatch());
        else
            QCOMPARE(id, storedId);
        const QString expectedName = storedFunName.isEmpty() ? pickFunName(id) : storedFunName;
        QCOMPARE(platform.preferences->text(PreferenceKeys::deviceFunName), expectedName);
        QCOMPARE(app.services().settings().deviceName(), expectedName);
    }

    void themeFromTheFirstFrame_data() {
        QTest::addColumn<QString>("storedMode");
        QTest::addColumn<QColor>("background");
        QTest::addRow("light") << "light" << QColor(0xF4, 0xF5, 0xFF);
        QTest::addRow("dark") << "dark" << QColor(0x0D, 0x0F, 0x1A);
        QTest::addRow("anything else") << "system" << QColor(0x0D, 0x0F, 0x1A);
        QTest::addRow("nothing stored") << QString() << QColor(0x0D, 0x0F, 0x1A);
    }

    // The root has the stored theme's background before anything had time to animate.
    void themeFromTheFirstFrame() {
        QFETCH(QString, storedMode);
        QFETCH(QColor, background);
        QTemporaryDir dir;
        PlatformServices platform = platformIn(dir);
        if (!storedMode.isNull())
            platform.preferences->setText(PreferenceKeys::themeMode, storedMode);
        App app(platform, testConfig());
        const auto shutdown = qScopeGuard([&] { QCoro::waitFor(app.shutdown()); });
        QQuickView view(&app.engine(), nullptr);

        app.start(view);

        QVERIFY(view.rootObject());
        QCOMPARE(view.rootObject()->property("color").value<QColor>(), background);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(300);
        QCOMPARE(view.rootObject()->property("color").value<QColor>(), background);
    }

    // First launch: splash, onboarding, and after "Skip" the home screen. The next launch
    // goes from the splash straight to the home screen, and from there through the settings,
    // scrolled to their end, to the history with a record of each ending and back home. QML
    // reports nothing on the way.
    void launchPaths() {
        QTemporaryDir dir;
        const PlatformServices platform = platformIn(dir);
        {
            App app(platform, testConfig());
            const auto shutdown = qScopeGuard([&] { QCoro::waitFor(app.shutdown()); });
            QmlWarnings warnings(app.engine());
            QQuickView view(&app.engine(), nullptr);
            view.resize(420, 820);
            app.start(view);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(findItem(view.contentItem(), QStringLiteral("splashScreen")));

            QTRY_VERIFY_WITH_TIMEOUT(
                findItem(view.contentItem(), QStringLiteral("onboardingScreen")), 10000);
            QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("splashScreen")));
            QQuickItem *skip = findItem(view.contentItem(), QStringLiteral("skipButton"));
            QVERIFY(skip);
            QTest::mouseClick(
                &view, Qt::LeftButton, {},
                skip->mapToScene(QPointF(skip->width() / 2, skip->height() / 2)).toPoint());

            QTRY_VERIFY(findItem(view.contentItem(), QStringLiteral("homeScreen")));
            QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("onboardingScreen")));
            QCOMPARE(platform.preferences->boolean(PreferenceKeys::onboardingSeen), true);
            QTRY_VERIFY(app.services().discovery().selfDevice()->isReceiving);
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.texts()));
        }
        storeEndedTransfers(*platform.preferences);
        {
            App app(platform, testConfig());
            const auto shutdown = qScopeGuard([&] { QCoro::waitFor(app.shutdown()); });
            QmlWarnings warnings(app.engine());
            QQuickView view(&app.engine(), nullptr);
            view.resize(420, 820);
            app.start(view);
            view.show();

            QTRY_VERIFY_WITH_TIMEOUT(findItem(view.contentItem(), QStringLiteral("homeScreen")),
                                     10000);
            QVERIFY(!findItem(view.contentItem(), QStringLiteral("onboardingScreen")));
            QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("splashScreen")));

            QVERIFY(click(view, QStringLiteral("settingsButton")));
            QQuickItem *scroller = settledItem(view, QStringLiteral("settingsScroller"));
            QVERIFY(scroller);
            QVERIFY(scrollToEnd(view, scroller));
            // The About section, last on the page, has come up into the scrolled area.
            QQuickItem *about = findItem(scroller, QStringLiteral("aboutSection"));
            QVERIFY(about);
            const QRectF aboutArea = about->mapRectToItem(scroller, about->boundingRect());
            QVERIFY2(aboutArea.bottom() <= scroller->height() && aboutArea.top() > 0,
                     qPrintable(QStringLiteral("About at %1..%2 in %3")
                                    .arg(aboutArea.top())
                                    .arg(aboutArea.bottom())
                                    .arg(scroller->height())));

            QVERIFY(click(view, QStringLiteral("historyButton")));
            QQuickItem *history = settledItem(view, QStringLiteral("historyScreen"));
            QVERIFY(history);
            QQuickItem *records = findItem(history, QStringLiteral("historyList"));
            QVERIFY(records);
            QTRY_COMPARE(records->property("count").toInt(), 3);
            QVERIFY(clickWithin(view, history, QStringLiteral("backButton")));

            QVERIFY(settledItem(view, QStringLiteral("settingsScreen")));
            QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("historyScreen")));
            QVERIFY(click(view, QStringLiteral("backButton")));
            QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("settingsScreen")));
            QVERIFY(shownItem(view, QStringLiteral("homeScreen")));
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.texts()));
        }
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
