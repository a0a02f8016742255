/*
 * Blocks SIGINT and SIGTERM, then has a QSocketNotifier call readSignals() whenever the signalfd
 * has something to read; each record read is counted and emitted. The constructor blocks before it
 * opens the descriptor, because an unblocked signal would take its default action instead of
 * waiting to be read. The destructor unwinds these steps in reverse.
 */
#include "signal_watcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include <sys/signalfd.h>
#include <unistd.h>

namespace wendrift::cli {

namespace {

sigset_t watchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent) {
    const sigset_t set = watchedSignals();
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        throw std::runtime_error("cannot block SIGINT and SIGTERM");
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error(std::string("cannot watch signals: ") + std::strerror(errno));
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignals);
}

SignalWatcher::~SignalWatcher() {
    // The notifier goes before the descriptor closes, so it never watches a closed one.
    delete m_notifier;
    ::close(m_fd);
    const sigset_t set = watchedSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void SignalWatcher::readSignals() {
    signalfd_siginfo info{};
    // Reads until the non-blocking descriptor is empty, since one activation may cover both
    // signals.
    while (::read(m_fd, &info, sizeof info) == ssize_t(sizeof info)) {
        ++m_count;
        emit received(int(info.ssi_signo));
    }
}

} // namespace wendrift::cli
