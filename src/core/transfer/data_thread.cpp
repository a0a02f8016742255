#include "transfer/data_thread.h"

#include <QMetaObject>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace wendrift {

DataThread::DataThread(Job job) : m_stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (m_stopFd.get() < 0)
        throw std::runtime_error("cannot make an event descriptor: " +
                                 std::string(std::strerror(errno)));
    m_thread = std::thread([this, job = std::move(job)] { run(job); });
}

DataThread::~DataThread() {
    QObject::disconnect(m_stopOnCancel);
    stop();
    m_thread.join();
}

void DataThread::stop() {
    if (m_stopAsked.exchange(true))
        return;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd.get(), &one, sizeof one);
}

void DataThread::stopWhenCancelled(const CancelToken &token) {
    QObject::disconnect(m_stopOnCancel);
    if (token.cancelled())
        stop();
    else
        m_stopOnCancel =
            QObject::connect(&token, &CancelToken::cancelRequested, [this] { stop(); });
}

QCoro::Task<> DataThread::nextReport(std::chrono::milliseconds timeout) {
    if (!finished())
        co_await nextEmission(&m_reports, &Wakeup::fired, timeout);
}

void DataThread::rethrow() const {
    if (finished() && m_error)
        std::rethrow_exception(m_error);
}

DataThread::Wait DataThread::waitFor(int fd, short events,
                                     std::chrono::milliseconds timeout) const {
    pollfd fds[2] = {{fd, events, 0}, {m_stopFd.get(), POLLIN, 0}};
    // A signal that interrupts the wait does not lengthen it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(fds, 2, int(std::max<qint64>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            throw std::system_error(errno, std::generic_category(), "waiting for the connection");
        if (fds[1].revents != 0)
            return Wait::stopped;
        if (ready == 0)
            return Wait::timedOut;
        return Wait::ready;
    }
}

void DataThread::report() {
    if (m_reportPending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &m_reports,
        [this] {
            m_reportPending = false;
            m_reports.fire();
        },
        Qt::QueuedConnection);
}

void DataThread::run(const Job &job) {
    // A write to a socket whose peer has gone raises SIGPIPE, which would end the process:
    // on this thread it stays pending and dies with the thread.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    try {
        job(*this);
    } catch (...) {
        m_error = std::current_exception();
    }
    m_finished.store(true, std::memory_order_release);
    report();
}

} // namespace wendrift
