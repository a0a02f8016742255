#pragma once

#include "controllers/question.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <coroutine>
#include <utility>

namespace wendrift {

class AppServices;

// Thrown into a screen's coroutine by a wait that ends after the screen has gone;
// ScreenController::run ends the coroutine on it without a word. It is no std::exception, so
// that a coroutine's own handlers of failures never catch it.
struct ScreenGone {};

// A task awaited for a screen controller. When the task is done and the controller still
// exists, the wait gives what the task gave; when the controller has gone, the wait throws
// ScreenGone instead, whatever the task gave, so that nothing after it (not even a handler
// of the task's failure) touches the controller. Waits resume from the event loop (QCoro
// delivers signals queued), never inside a controller's destructor, where the controller
// would not count as gone yet.
template<typename T> class GuardedWait {
public:
    GuardedWait(QCoro::Task<T> task, const QObject *screen)
        : m_task(std::move(task)), m_screen(screen) {}

    bool await_ready() const { return m_task.isReady(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        m_task.operator co_await().await_suspend(waiting);
    }
    T await_resume() {
        if (!m_screen)
            throw ScreenGone();
        return m_task.operator co_await().await_resume();
    }

private:
    QCoro::Task<T> m_task;
    QPointer<const QObject> m_screen;
};

// What every screen controller shares: the services, the coroutines that end once the
// screen has gone, and the one yes-or-no question a screen may have open. A controller
// lives exactly as long as its screen. Subclasses name it in full, wendrift::ScreenController:
// Qt 6.4's QML type registrar finds a base class only by its qualified name.
class ScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS

public:
    explicit ScreenController(QObject *parent = nullptr);
    // An open question ends as a no, so that its wait does not outlive the screen.
    ~ScreenController() override;

    // Gives the controller the services it works with; the first call counts. A screen made
    // by QML gets those attached to its engine as it completes.
    void attach(AppServices &services);

signals:
    // The services are attached: whatever the controller takes from them is there now.
    void servicesAttached();
    // A question has been opened or answered.
    void askingChanged();

protected:
    AppServices *services() const { return m_services; }
    // Called once, by attach(): the controller takes what it needs from the services.
    virtual void servicesReady(AppServices &services);

    // Starts a coroutine of the screen that nobody awaits. Ended by a guarded wait because
    // the screen has gone, it ends quietly; any other exception escaping it is logged with
    // `what`, a short name of the work.
    static void run(QCoro::Task<> task, const char *what);
    // `co_await guarded(task)`: the task's result, or the end of the coroutine when the
    // screen has gone meanwhile. Await it (and ask()) in a statement or a declaration of its
    // own, never in an if condition: g++ 12 miscompiles that one, and the coroutine crashes
    // as it resumes.
    template<typename T> GuardedWait<T> guarded(QCoro::Task<T> task) const {
        return {std::move(task), this};
    }

    // Opens the screen's question, emits `request` for the screen to show it, and waits, as
    // a guarded wait, for the answer given through answer(). One question at a time.
    template<typename Screen> GuardedWait<bool> ask(void (Screen::*request)());
    bool isAsking() const { return !m_question.isNull(); }
    // Answers the open question, if any; the first answer counts.
    void answer(bool yes);
    // The dialog of the question has closed, which answers no unless the confirmation that
    // closed it comes right after: a dialog reports its closing before the button that
    // closed it, so the no waits for one turn of the event loop.
    void questionClosed();

private:
    void classBegin() override {}
    void componentComplete() override;
    GuardedWait<bool> openQuestion();

    AppServices *m_services = nullptr;
    QPointer<Question> m_question;
};

template<typename Screen> GuardedWait<bool> ScreenController::ask(void (Screen::*request)()) {
    GuardedWait<bool> answered = openQuestion();
    emit(static_cast<Screen *>(this)->*request)();
    return answered;
}

} // namespace wendrift
