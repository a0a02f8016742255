// The onboarding's decisions: the main button moves page by page and finishes on the last,
// "Skip" finishes on every page but the last, the page follows the view within its bounds,
// and finishing happens once, records that onboarding was seen in the real preference file
// and asks for the home screen even when that file cannot be written.
#include "controllers/onboarding_controller.h"
#include "ui_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// What a fresh start would read from the preference file.
bool storedOnboardingSeen(const ServicesFixture &services) {
    JsonPreferenceStore store(services.dir.filePath(QStringLiteral("preferences.json")));
    return store.boolean(PreferenceKeys::onboardingSeen).value_or(false);
}

} // namespace

class TestOnboardingController : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_services = std::make_unique<ServicesFixture>();
        m_services->settings.load();
        m_flow = std::make_unique<OnboardingController>();
        m_flow->attach(m_services->registry);
    }

    void cleanup() {
        m_flow.reset();
        m_services.reset();
    }

    // The view follows each request to scroll, as the screen's paged view does.
    void nextWalksThePagesAndFinishesOnTheLast() {
        OnboardingController &flow = *m_flow;
        QSignalSpy scrolls(&flow, &OnboardingController::scrollRequested);
        QSignalSpy home(&flow, &OnboardingController::homeRequested);
        QCOMPARE(flow.pageCount(), 3);
        QCOMPARE(flow.currentPage(), 0);

        for (int page = 1; page < flow.pageCount(); ++page) {
            QVERIFY(!flow.isLast());
            flow.next();
            QCOMPARE(scrolls.size(), page);
            QCOMPARE(scrolls.last().at(0).toInt(), page);
            // Asking is not moving: the page changes when the view reports it.
            QCOMPARE(flow.currentPage(), page - 1);
            flow.setCurrentPage(page);
        }
        QVERIFY(flow.isLast());
        QCOMPARE(home.size(), 0);
        QVERIFY(!storedOnboardingSeen(*m_services));

        flow.next();

        QCOMPARE(scrolls.size(), flow.pageCount() - 1);
        QCOMPARE(home.size(), 1);
        QVERIFY(flow.isFinished());
        QVERIFY(m_services->settings.onboardingSeen());
        QVERIFY(storedOnboardingSeen(*m_services));
    }

    void skip_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("finishes");

        QTest::addRow("first page") << 0 << true;
        QTest::addRow("second page") << 1 << true;
        QTest::addRow("last page, where Skip is hidden") << 2 << false;
    }

    void skip() {
        QFETCH(int, page);
        QFETCH(bool, finishes);
        m_flow->setCurrentPage(page);
        QSignalSpy home(m_flow.get(), &OnboardingController::homeRequested);
        QSignalSpy scrolls(m_flow.get(), &OnboardingController::scrollRequested);

        m_flow->skip();

        QCOMPARE(home.size(), finishes ? 1 : 0);
        QCOMPARE(m_flow->isFinished(), finishes);
        QCOMPARE(storedOnboardingSeen(*m_services), finishes);
        QCOMPARE(scrolls.size(), 0);
        QCOMPARE(m_flow->currentPage(), page);
    }

    // Pages outside the view's range are held at its ends; only a change is announced.
    void currentPage_data() {
        QTest::addColumn<QList<int>>("reported");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("changes");
        QTest::addColumn<bool>("last");

        QTest::addRow("swipe to the end and back")
            << QList{1, 2, 1} << QList{1, 2, 1} << 3 << false;
        QTest::addRow("same page again") << QList{2, 2} << QList{2, 2} << 1 << true;
        QTest::addRow("before the first") << QList{-1} << QList{0} << 0 << false;
        QTest::addRow("past the last") << QList{7, 2} << QList{2, 2} << 1 << true;
    }

    void currentPage() {
        QFETCH(QList<int>, reported);
        QFETCH(QList<int>, pages);
        QFETCH(int, changes);
        QFETCH(bool, last);
        QSignalSpy changed(m_flow.get(), &OnboardingController::currentPageChanged);

        QList<int> seen;
        for (int page : reported) {
            m_flow->setCurrentPage(page);
            seen.append(m_flow->currentPage());
        }

        QCOMPARE(seen, pages);
        QCOMPARE(changed.size(), changes);
        QCOMPARE(m_flow->isLast(), last);
    }

    // Two quick presses of "Get Started", or "Skip" racing the last page, finish once.
    void finishesOnlyOnce() {
        QSignalSpy home(m_flow.get(), &OnboardingController::homeRequested);
        QSignalSpy settingsChanged(&m_services->settings, &SettingsService::changed);
        QSignalSpy scrolls(m_flow.get(), &OnboardingController::scrollRequested);

        m_flow->skip();
        m_flow->finish();
        m_flow->setCurrentPage(2);
        m_flow->next();
        m_flow->skip();

        QCOMPARE(home.size(), 1);
        QCOMPARE(settingsChanged.size(), 1);
        QCOMPARE(scrolls.size(), 0);
    }

    // The onboarding does not wait for the store: a file that cannot be written is logged
    // and the home screen follows all the same.
    void unwritableStoreStillLeadsHome() {
        const QString file = m_services->dir.filePath(QStringLiteral("preferences.json"));
        // A folder in the place of the file the start stored the identity in.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        QSignalSpy home(m_flow.get(), &OnboardingController::homeRequested);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Could not store that onboarding was seen"));

        m_flow->skip();

        QCOMPARE(home.size(), 1);
        QVERIFY(m_flow->isFinished());
        QVERIFY(QFileInfo(file).isDir());
    }

private:
    std::unique_ptr<ServicesFixture> m_services;
    std::unique_ptr<OnboardingController> m_flow;
};

QTEST_GUILESS_MAIN(TestOnboardingController)
#include "tst_onboarding_controller.moc"
