// Waits on a long-lived object's signal: an emission still queued when a wait ends must not
// reach the wait that follows.

#include "support/wakeup.h"

#include <QCoreApplication>
#include <QTest>

using namespace wendrift;

class WaitsTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondEmissionDoesNotReachTheNextWait() {
        Wakeup source;
        int resumed = 0;
        bool done = false;
        const auto waiting = [&]() -> QCoro::Task<> {
            while (!done) {
                co_await nextEmission(&source, &Wakeup::fired);
                ++resumed;
            }
        };
        QCoro::Task<> task = waiting();
        for (int round = 1; round <= 50; ++round) {
            source.fire();
            source.fire();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(resumed, round);
        }
        done = true;
        source.fire();
        QVERIFY(QTest::qWaitFor([&] { return task.isReady(); }, 1000));
    }
};

QTEST_GUILESS_MAIN(WaitsTest)
#include "tst_waits.moc"
