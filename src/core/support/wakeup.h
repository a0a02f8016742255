#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

#include <chrono>

namespace wendrift {

// A signal a coroutine can wait on, fired by whoever has news for it.
class Wakeup : public QObject {
    Q_OBJECT
public:
    void fire() { emit fired(); }
signals:
    void fired();
};

// Resumes at the object's next emission of the signal, or when the timeout passes (a negative
// timeout never passes); the signal's arguments are not kept. A wait on the object itself
// would be resumed again, after it ended, by an emission still queued for it: a second one,
// or one that crossed the timeout. So each wait listens through a wakeup of its own, and
// what is still queued for that wakeup dies with it.
template<typename T, typename Signal>
QCoro::Task<> nextEmission(T *object, Signal signal,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds{-1}) {
    Wakeup once;
    QObject::connect(object, signal, &once, &Wakeup::fire);
    co_await qCoro(&once, &Wakeup::fired, timeout);
}

} // namespace wendrift
