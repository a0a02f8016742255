#pragma once

#include <QCoroTask>

#include <exception>
#include <utility>

namespace wendrift {

namespace detail {

void logEscaped(const char *what, const std::exception_ptr &error);

template<typename T> QCoro::Task<> awaitLogging(QCoro::Task<T> task, const char *what) {
    try {
        co_await std::move(task);
    } catch (...) {
        logEscaped(what, std::current_exception());
    }
}

} // namespace detail

// Runs a coroutine that nobody awaits. An exception escaping it is logged with `what`,
// a short name of the work, instead of vanishing with the unawaited task.
template<typename T> void runDetached(QCoro::Task<T> task, const char *what) {
    detail::awaitLogging(std::move(task), what);
}

} // namespace wendrift
