#include "utils/zero_copy.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wendrift {

namespace {

// A pipe of 1 MiB lets one call move a large piece; the system may grant less.
constexpr int wantedPipeBytes = 1024 * 1024;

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
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~HeldSigpipe() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }

    void discardRaised() {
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
        if (isRefusal(error) && offset == at)
            return {Moved::refused};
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
        return errno == EAGAIN ? 0 : -1;
    }
}

SplicePipe::SplicePipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_read = ends[0];
    m_write = ends[1];
    const int granted = ::fcntl(m_write, F_SETPIPE_SZ, wantedPipeBytes);
    m_capacity = granted > 0 ? granted : ::fcntl(m_write, F_GETPIPE_SZ);
}

SplicePipe::~SplicePipe() {
    if (isValid()) {
        ::close(m_read);
        ::close(m_write);
    }
}

Moved SplicePipe::move(int socket, int file, qint64 max) {
    if (m_fileRefuses)
        return {Moved::refused};
    const size_t wanted = size_t(std::min(max, m_capacity));
    ssize_t moved;
    do {
        moved = ::splice(socket, nullptr, m_write, nullptr, wanted, SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
    } while (moved < 0 && errno == EINTR);
    if (moved < 0 && isRefusal(errno))
        return {Moved::refused};
    if (moved <= 0)
        return {Moved::wouldBlock};
    drainInto(file, moved);
    return {Moved::bytes, moved};
}

// Empties the pipe into the file; a file that refuses splice gets the bytes by a copy.
void SplicePipe::drainInto(int file, qint64 count) {
    while (count > 0) {
        const ssize_t written = ::splice(m_read, nullptr, file, nullptr, size_t(count), SPLICE_F_MOVE);
        if (written > 0) {
            count -= written;
            continue;
        }
        const int error = errno;
        if (written < 0 && error == EINTR)
            continue;
        if (written < 0 && !isRefusal(error))
            throw systemError(error, "splice");
        m_fileRefuses = true;
        char buffer[64 * 1024];
        while (count > 0) {
            const ssize_t taken = ::read(m_read, buffer, size_t(std::min<qint64>(count, sizeof buffer)));
            if (taken < 0 && errno == EINTR)
                continue;
            if (taken <= 0)
                throw systemError(taken < 0 ? errno : EIO, "read");
            for (ssize_t done = 0; done < taken;) {
                const ssize_t n = ::write(file, buffer + done, size_t(taken - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    throw systemError(n < 0 ? errno : EIO, "write");
                done += n;
            }
            count -= taken;
        }
    }
}

} // namespace wendrift
