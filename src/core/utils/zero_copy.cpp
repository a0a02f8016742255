/*
 * Moves bytes into a socket, either from a file inside the kernel or from memory. Interrupted
 * calls are repeated, a full socket is reported as a normal outcome, and a vanished peer must not
 * raise SIGPIPE in the process.
 */
#include "utils/zero_copy.h"

#include <cerrno>
#include <csignal>
#include <system_error>

#include <pthread.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

namespace wendrift {

namespace {

bool isRefusal(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

std::system_error systemError(int error, const char *what) {
    return std::system_error(error, std::generic_category(), what);
}

// sendfile() to a socket whose peer has gone raises SIGPIPE, which would end the process.
// It stays blocked on this thread for the call, and one raised by it is taken back.
class HeldSigpipe {
public:
    HeldSigpipe() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        // The old mask is saved because the caller may already have SIGPIPE blocked.
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~HeldSigpipe() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }

    void discardRaised() {
        // A zero timeout polls: it takes a pending signal or returns at once.
        const timespec now{};
        while (sigtimedwait(&m_pipe, nullptr, &now) == SIGPIPE) {
        }
    }

private:
    sigset_t m_pipe;
    sigset_t m_before;
};

} // namespace

Moved sendFileData(int socket, int file, qint64 offset, qint64 count) {
    HeldSigpipe held;
    off_t at = offset;
    while (true) {
        const ssize_t sent = ::sendfile(socket, file, &at, size_t(count));
        if (sent >= 0)
            return {Moved::bytes, sent};
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN)
            return {Moved::wouldBlock};
        // Counts as a refusal only if the offset has not moved, so the caller can copy the same
        // range another way.
        if (isRefusal(error) && offset == at)
            return {Moved::refused};
        // Must happen before `held` is destroyed: unblocking with the signal still pending would
        // deliver it.
        if (error == EPIPE)
            held.discardRaised();
        throw systemError(error, "sendfile");
    }
}

qint64 sendNow(int socket, const char *data, qint64 size) {
    while (true) {
        const ssize_t sent = ::send(socket, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0)
            return sent;
        if (errno == EINTR)
            continue;
        // A full socket gives 0, so the caller can retry later; -1 means the connection failed.
        return errno == EAGAIN ? 0 : -1;
    }
}

} // namespace wendrift
