#include "transfer/file_data_receiver.h"

#include "support/errors.h"
#include "support/format.h"
#include "support/logging.h"
#include "support/sockets.h"
#include "transfer/data_thread.h"
#include "transfer/wire_format.h"

#include <QDebug>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wendrift {

namespace {

using Clock = std::chrono::steady_clock;

// A pipe of 1 MiB lets one splice move a large piece; the system may grant less.
constexpr int wantedPipeBytes = 1024 * 1024;

// How long a wait for half a pipe of data lasts before it takes what has come.
constexpr milliseconds batchWait{50};

// The most one wake-up moves into the file before the sender hears of it.
constexpr qint64 pieceBytes = 4 * 1024 * 1024;

// What is left of a file below this comes through memory: one read from the socket brings
// the data of many small files, each written with one call.
constexpr qint64 smallFileBytes = 64 * 1024;
constexpr qint64 readAheadBytes = 256 * 1024;

// Replies wait to go out together until this many bytes of them wait, the receiver waits for
// data, or the oldest has waited the progress interval.
constexpr qsizetype heldRepliesBytes = 4096;

bool isRefusal(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// What a read from the socket that failed answers: -1 while no data waits, 0 once the sender
// has gone (the owner tells the user so); any other failure throws.
qint64 unread(int error) {
    if (error == EAGAIN)
        return -1;
    if (error == ECONNRESET || error == EPIPE)
        return 0;
    throw TransferError(std::strerror(error));
}

} // namespace

// A file being received, written through its descriptor.
class FileDataReceiver::Output {
public:
    Output(PartialFile file, const QString &name) : m_file(std::move(file)), m_name(name) {}

    PartialFile &file() { return m_file; }
    int fd() const { return m_file.fd(); }

    void write(const char *data, qint64 size) {
        while (size > 0) {
            const ssize_t written = ::write(m_file.fd(), data, size_t(size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail();
            data += written;
            size -= written;
        }
    }

    // Throws the failure of the last call on the file, as errno tells it.
    [[noreturn]] void fail() const { throwSaveFailure(QStringLiteral("Cannot write ") + m_name); }

private:
    PartialFile m_file;
    QString m_name;
};

FileDataReceiver::FileDataReceiver(int socket, SaveFolder &folder, QList<IncomingFile> files,
                                   QByteArray head, const Config &config)
    : m_socket(socket), m_folder(folder), m_files(std::move(files)), m_head(std::move(head)),
      m_config(config), m_savedPaths(m_files.size()) {
    for (const IncomingFile &file : std::as_const(m_files))
        m_dataLeft += file.size;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_pipeRead = FileDescriptor(ends[0]);
        m_pipeWrite = FileDescriptor(ends[1]);
        const int granted = ::fcntl(ends[1], F_SETPIPE_SZ, wantedPipeBytes);
        m_pipeBytes = granted > 0 ? granted : ::fcntl(ends[1], F_GETPIPE_SZ);
    }
}

void FileDataReceiver::run(DataThread &thread) {
    const auto restoreWakeups = qScopeGuard([this] { wakeForAtLeast(1); });
    m_folder.removeLeftovers();
    // Replies still held back go out as the thread ends.
    const auto sendReplies = qScopeGuard([this] { sendWaiting(); });
    // The owner follows the position on its own rhythm: a report per file would wake it for
    // every small file.
    for (m_index = 0; m_index < m_files.size(); ++m_index) {
        if (!writeFile(thread, m_files[m_index]))
            return;
        tellSender(m_files[m_index].size, PacketStatus::fileComplete);
        setPosition(m_index + 1, 0);
    }
}

// Answers false when the data ended before the file was whole; the file is then discarded.
bool FileDataReceiver::writeFile(DataThread &thread, const IncomingFile &file) {
    m_acknowledgedBytes = 0;
    m_acknowledgedAt.reset();
    Output output(m_folder.newFile(), file.name);
    bool kept = false;
    const auto discard = qScopeGuard([&] {
        if (!kept)
            qCInfo(lcTransfer).noquote() << "[FileTransfer] Deleted partial file:"
                                         << m_folder.path() + QLatin1Char('/') +
                                                replaceControlCharacters(bareFileName(file.name));
    });
    qint64 written = 0;
    while (written < file.size) {
        qint64 moved = std::min(m_head.size() - m_headUsed, file.size - written);
        if (moved > 0) {
            output.write(m_head.constData() + m_headUsed, moved);
            m_headUsed += moved;
        } else if (file.size - written < smallFileBytes) {
            if (!readAhead(thread))
                return false;
            continue;
        } else {
            moved = take(thread, output, file.size - written);
            if (moved == 0)
                return false;
        }
        written += moved;
        m_dataLeft -= moved;
        setPosition(m_index, written);
        acknowledge(written);
    }
    const QString path = m_folder.keep(output.file(), file.name);
    kept = true;
    const std::lock_guard lock(m_positionLock);
    m_savedPaths[m_index] = path;
    return true;
}

// Moves up to `max` bytes from the socket into the file, waiting for them; answers how
// many, or 0 when the sender has gone or the owner stops. Waiting for more data moves the
// same data in fewer calls and fewer packets; from a slower sender, what has come is taken
// after a short wait all the same.
qint64 FileDataReceiver::take(DataThread &thread, Output &output, qint64 max) {
    if (m_socket < 0)
        return 0; // the connection closed before the data thread took it
    const Clock::time_point since = Clock::now();
    bool batching = true;
    qint64 taken = 0;
    while (!thread.stopAsked()) {
        // What waits is taken at once, up to a piece: one progress packet tells of it all.
        const qint64 moved =
            m_copyBuffer.isEmpty() ? splice(output, max - taken) : copy(output, max - taken);
        if (moved > 0) {
            taken += moved;
            if (taken < std::min(max, pieceBytes))
                continue;
        }
        if (taken > 0 || moved == 0)
            return taken;
        if (!awaitData(thread, since, batching, m_pipeBytes / 2))
            return 0;
    }
    return 0;
}

// Fills m_head with what the socket holds of the data, up to readAheadBytes, waiting for
// some; answers false when the sender has gone or the owner stops.
bool FileDataReceiver::readAhead(DataThread &thread) {
    if (m_socket < 0)
        return false; // the connection closed before the data thread took it
    const Clock::time_point since = Clock::now();
    bool batching = true;
    while (!thread.stopAsked()) {
        m_head.resize(std::min(readAheadBytes, m_dataLeft));
        m_headUsed = 0;
        ssize_t read;
        do {
            read = ::recv(m_socket, m_head.data(), size_t(m_head.size()), MSG_DONTWAIT);
        } while (read < 0 && errno == EINTR);
        const qint64 got = read < 0 ? unread(errno) : read;
        m_head.resize(std::max<qint64>(got, 0));
        if (got >= 0)
            return got > 0;
        if (!awaitData(thread, since, batching, readAheadBytes / 2))
            return false;
    }
    return false;
}

// Waits until the socket has data: while batching, until it holds `batchBytes` (or the rest
// of the data) or a short wait passes, then for any. Answers false when the owner stops;
// throws once the sender has sent nothing for the stall limit. Replies held back go out
// first: the receiver has nothing else to do.
bool FileDataReceiver::awaitData(DataThread &thread, Clock::time_point since, bool &batching,
                                 qint64 batchBytes) {
    sendWaiting();
    const milliseconds stallLimit = m_config.timings.stallLimit;
    batching = batching && batchBytes > 0;
    while (true) {
        wakeForAtLeast(batching ? std::min(m_dataLeft, batchBytes) : 1);
        const auto quiet = std::chrono::duration_cast<milliseconds>(Clock::now() - since);
        switch (thread.waitFor(m_socket, POLLIN, batching ? batchWait : stallLimit - quiet)) {
        case DataThread::Wait::ready:
            return true;
        case DataThread::Wait::stopped:
            return false;
        case DataThread::Wait::timedOut:
            if (std::exchange(batching, false))
                continue;
            throw TransferError("Timed out: no data from the sender for " +
                                std::to_string(stallLimit.count()) + " ms");
        }
    }
}

// The socket wakes a wait for data only once this much waits, or the data ends.
void FileDataReceiver::wakeForAtLeast(qint64 bytes) {
    if (bytes == m_wakeBytes || m_socket < 0)
        return;
    const int value = int(bytes);
    if (::setsockopt(m_socket, SOL_SOCKET, SO_RCVLOWAT, &value, sizeof value) == 0)
        m_wakeBytes = bytes;
}

// Answers the bytes moved, 0 at the end of the data, -1 when none wait yet.
qint64 FileDataReceiver::splice(Output &output, qint64 max) {
    if (m_pipeBytes <= 0)
        return startCopying(output, max);
    ssize_t moved;
    do {
        moved = ::splice(m_socket, nullptr, m_pipeWrite.get(), nullptr,
                         size_t(std::min(max, m_pipeBytes)), SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
    } while (moved < 0 && errno == EINTR);
    if (moved < 0)
        return isRefusal(errno) ? startCopying(output, max) : unread(errno);
    drainPipe(output, moved);
    return moved;
}

// Moves what the pipe holds into the file; a file that refuses splice gets it by a copy,
// and so does the rest of the data.
void FileDataReceiver::drainPipe(Output &output, qint64 bytes) {
    while (bytes > 0) {
        const ssize_t written = m_copyBuffer.isEmpty()
                                    ? ::splice(m_pipeRead.get(), nullptr, output.fd(), nullptr,
                                               size_t(bytes), SPLICE_F_MOVE)
                                    : ::read(m_pipeRead.get(), m_copyBuffer.data(),
                                             size_t(std::min<qint64>(bytes, m_copyBuffer.size())));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && m_copyBuffer.isEmpty() && isRefusal(errno)) {
            m_copyBuffer.resize(m_config.limits.receiveBufferBytes);
            continue;
        }
        if (written <= 0)
            output.fail();
        if (!m_copyBuffer.isEmpty())
            output.write(m_copyBuffer.constData(), written);
        bytes -= written;
    }
}

// From here on socket data comes through our own buffer.
qint64 FileDataReceiver::startCopying(Output &output, qint64 max) {
    m_copyBuffer.resize(m_config.limits.receiveBufferBytes);
    return copy(output, max);
}

qint64 FileDataReceiver::copy(Output &output, qint64 max) {
    ssize_t read;
    do {
        read = ::recv(m_socket, m_copyBuffer.data(),
                      size_t(std::min<qint64>(max, m_copyBuffer.size())), MSG_DONTWAIT);
    } while (read < 0 && errno == EINTR);
    if (read < 0)
        return unread(errno);
    output.write(m_copyBuffer.constData(), read);
    return read;
}

// One packet per 64 KiB or 120 ms of a file at most, the first at once.
void FileDataReceiver::acknowledge(qint64 bytes) {
    const Clock::time_point now = Clock::now();
    if (m_acknowledgedAt && bytes - m_acknowledgedBytes < m_config.limits.progressPacketBytes &&
        now - *m_acknowledgedAt < m_config.timings.progressPacketInterval)
        return;
    tellSender(bytes, PacketStatus::progress);
    m_acknowledgedBytes = bytes;
    m_acknowledgedAt = now;
}

// Packets go out together, in one call for many small files, once enough of them wait, the
// oldest has waited the progress interval, or the receiver waits for data. A packet the
// socket does not take waits, in order, for the next send or for the owner once the thread
// is done; while the socket is full, progress packets are left out: they only repeat a count
// that a later one carries.
void FileDataReceiver::tellSender(qint64 bytes, PacketStatus status) {
    if (m_socketFull)
        sendWaiting();
    if (m_socketFull && status == PacketStatus::progress)
        return;
    const Clock::time_point now = Clock::now();
    if (m_unsent.isEmpty())
        m_unsentSince = now;
    m_unsent.append(buildTransferProgressPacket(quint32(m_index), bytes, status));
    ++m_packets;
    if (m_unsent.size() >= heldRepliesBytes ||
        now - m_unsentSince >= m_config.timings.progressPacketInterval)
        sendWaiting();
}

void FileDataReceiver::sendWaiting() {
    if (m_unsent.isEmpty())
        return;
    const qint64 sent = sendNow(m_socket, m_unsent.constData(), m_unsent.size());
    if (sent < 0)
        m_unsent.clear(); // the sender has gone; the data side ends the receive
    else
        m_unsent.remove(0, sent);
    m_socketFull = !m_unsent.isEmpty();
    m_unsentSince = Clock::now();
}

FileDataReceiver::Position FileDataReceiver::position() const {
    const std::lock_guard lock(m_positionLock);
    return m_position;
}

QString FileDataReceiver::savedPath(qsizetype index) const {
    const std::lock_guard lock(m_positionLock);
    return m_savedPaths.at(index);
}

void FileDataReceiver::setPosition(qsizetype completed, qint64 bytes) {
    const std::lock_guard lock(m_positionLock);
    m_position = {completed, bytes};
}

} // namespace wendrift
