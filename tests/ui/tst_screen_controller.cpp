// What every screen controller shares, through the smallest screen: a wait ends the screen's
// coroutine when the screen has gone by its end, before anything after it (a handler of the
// awaited work's failure included) runs; a question is answered, or ends its coroutine as the
// screen goes; a failure escaping a coroutine is logged, a screen gone is not.
#include "controllers/screen_controller.h"
#include "support/wakeup.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace wendrift;

namespace {

// What a coroutine of the screen did, kept outside the screen so that it can be read once
// the screen has gone.
struct Trace {
    bool resumed = false;
    bool handledFailure = false;
    bool ended = false;
    std::optional<bool> answer;
};

// Marks the trace as its coroutine's frame goes.
struct EndMark {
    bool &ended;
    ~EndMark() { ended = true; }
};

// Work that ends at the wakeup's next firing, failing when told to.
QCoro::Task<> work(Wakeup &wakeup, bool fails) {
    co_await nextEmission(&wakeup, &Wakeup::fired);
    if (fails)
        throw std::runtime_error("the work failed");
}

class Screen : public ScreenController {
    Q_OBJECT

public:
    explicit Screen(Trace &trace) : m_trace(trace) {}

    void waitFor(Wakeup &wakeup, bool fails) { run(waiting(wakeup, fails), "waiting"); }
    void waitUnhandled(Wakeup &wakeup) { run(unhandled(wakeup), "unhandled work"); }
    void askSomething() { run(asking(), "asking"); }

    using ScreenController::answer;
    using ScreenController::isAsking;
    using ScreenController::questionClosed;

signals:
    void questionRequested();

private:
    // Only the trace is touched after a wait, and through a reference of the coroutine's own.
    QCoro::Task<> waiting(Wakeup &wakeup, bool fails) {
        Trace &trace = m_trace;
        const EndMark mark{trace.ended};
        try {
            co_await guarded(work(wakeup, fails));
            trace.resumed = true;
        } catch (const std::exception &) {
            trace.handledFailure = true;
        }
    }

    QCoro::Task<> unhandled(Wakeup &wakeup) {
        const EndMark mark{m_trace.ended};
        co_await guarded(work(wakeup, true));
    }

    QCoro::Task<> asking() {
        Trace &trace = m_trace;
        const EndMark mark{trace.ended};
        trace.answer = co_await ask(&Screen::questionRequested);
        trace.resumed = true;
    }

    Trace &m_trace;
};

} // namespace

class TestScreenController : public QObject {
    Q_OBJECT

private slots:
    void waitEndsWithTheScreen_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<bool>("handledFailure");
        QTest::addRow("done, screen shown") << false << false << true << false;
        QTest::addRow("failed, screen shown") << true << false << false << true;
        QTest::addRow("done, screen gone") << false << true << false << false;
        QTest::addRow("failed, screen gone") << true << true << false << false;
    }

    void waitEndsWithTheScreen() {
        QFETCH(bool, fails);
        QFETCH(bool, closes);
        QFETCH(bool, resumed);
        QFETCH(bool, handledFailure);
        Trace trace;
        Wakeup wakeup;
        auto screen = std::make_unique<Screen>(trace);
        screen->waitFor(wakeup, fails);
        QVERIFY(!trace.ended);

        if (closes)
            screen.reset();
        wakeup.fire();

        QTRY_VERIFY(trace.ended);
        QCOMPARE(trace.resumed, resumed);
        QCOMPARE(trace.handledFailure, handledFailure);
    }

    // The answers as a dialog gives them; the screen may go with the question open.
    void askEndsWithTheAnswerOrTheScreen_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addRow("yes") << QStringList{"yes"} << std::optional(true);
        QTest::addRow("no, then a late yes") << QStringList{"no", "yes"} << std::optional(false);
        QTest::addRow("closed") << QStringList{"closed"} << std::optional(false);
        QTest::addRow("closed by the confirmation")
            << QStringList{"closed", "yes"} << std::optional(true);
        QTest::addRow("screen gone") << QStringList{"gone"} << std::optional<bool>();
    }

    void askEndsWithTheAnswerOrTheScreen() {
        QFETCH(QStringList, events);
        QFETCH(std::optional<bool>, answer);
        Trace trace;
        auto screen = std::make_unique<Screen>(trace);
        QSignalSpy requests(screen.get(), &Screen::questionRequested);
        QSignalSpy askingChanges(screen.get(), &Screen::askingChanged);
        screen->askSomething();
        QCOMPARE(requests.size(), 1);
        QVERIFY(screen->isAsking());
        QCOMPARE(askingChanges.size(), 1);

        for (const QString &event : std::as_const(events)) {
            if (event == u"gone")
                screen.reset();
            else if (event == u"closed")
                screen->questionClosed();
            else
                screen->answer(event == u"yes");
        }

        QTRY_VERIFY(trace.ended);
        QCOMPARE(trace.answer, answer);
        QCOMPARE(trace.resumed, answer.has_value());
        if (screen) {
            QVERIFY(!screen->isAsking());
            QCOMPARE(askingChanges.size(), 2);
        }
    }

    // A failure nobody handled is logged with the name of the work; a screen gone is not
    // logged at all.
    void escapingFailureIsLogged_data() {
        QTest::addColumn<bool>("closes");
        QTest::addRow("screen shown") << false;
        QTest::addRow("screen gone") << true;
    }

    void escapingFailureIsLogged() {
        QFETCH(bool, closes);
        Trace trace;
        Wakeup wakeup;
        auto screen = std::make_unique<Screen>(trace);
        screen->waitUnhandled(wakeup);
        if (closes) {
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
            screen.reset();
        } else {
            QTest::ignoreMessage(QtWarningMsg, "[Task] unhandled work failed: the work failed");
        }

        wakeup.fire();
        // The failure, or the screen gone, reaches the start of the coroutine as its frame goes.
        QTRY_VERIFY(trace.ended);
    }
};

QTEST_GUILESS_MAIN(TestScreenController)
#include "tst_screen_controller.moc"
