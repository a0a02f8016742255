/*
 * Attaches the services once, runs a screen's coroutines detached, ending them silently on
 * ScreenGone, and keeps the open question, which answer() or the destructor settles.
 */
#include "controllers/screen_controller.h"

#include "controllers/app_services.h"
#include "support/detached.h"

#include <QCoroSignal>
#include <QQmlEngine>
#include <QTimer>

namespace wendrift {

namespace {

QCoro::Task<> endingQuietlyWhenGone(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const ScreenGone &) {
    }
}

// The answer, once given; the question goes with it, whether the screen is there or not.
QCoro::Task<bool> answerTo(Question *question) {
    const bool yes = co_await qCoro(question, &Question::answered);
    question->deleteLater();
    co_return yes;
}

} // namespace

ScreenController::ScreenController(QObject *parent) : QObject(parent) {}

ScreenController::~ScreenController() {
    if (m_question)
        emit m_question->answered(false);
}

void ScreenController::attach(AppServices &services) {
    if (m_services)
        return;
    m_services = &services;
    // Comes before the signal, so that properties notified by servicesAttached already have their
    // values when read.
    servicesReady(services);
    emit servicesAttached();
}

void ScreenController::servicesReady(AppServices &) {}

void ScreenController::componentComplete() {
    if (AppServices *services = AppServices::of(*qmlEngine(this)))
        attach(*services);
}

void ScreenController::run(QCoro::Task<> task, const char *what) {
    runDetached(endingQuietlyWhenGone(std::move(task)), what);
}

GuardedWait<bool> ScreenController::openQuestion() {
    // Has no parent, so it outlives this controller; answerTo deletes it after the answer.
    auto *question = new Question;
    m_question = question;
    emit askingChanged();
    return guarded(answerTo(question));
}

void ScreenController::answer(bool yes) {
    Question *open = m_question;
    if (!open)
        return;
    // Cleared first, so a second answer from a handler of the signal finds no question and is
    // ignored.
    m_question = nullptr;
    emit open->answered(yes);
    emit askingChanged();
}

void ScreenController::questionClosed() {
    // Deferred to the event loop, so a yes given right after the closing still comes first.
    QTimer::singleShot(0, this, [this] { answer(false); });
}

} // namespace wendrift
