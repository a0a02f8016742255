#include "transfer/file_data_sender.h"

#include "support/errors.h"
#include "support/file_descriptor.h"
#include "transfer/data_thread.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wendrift {

namespace {

// One sendfile() call moves at most this much, so a stop is heard between calls.
constexpr qint64 filePieceBytes = 4 * 1024 * 1024;

bool isRefusal(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

TransferError socketFailure(int error) {
    const bool broken = error == EPIPE || error == ECONNRESET;
    return TransferError(std::strerror(error),
                         broken ? TransferError::Kind::unavailable : TransferError::Kind::failed);
}

// The socket as the data thread writes it: every byte it takes is counted, a wait for room
// ends with the owner's stop, and one that lasts the stall limit fails the send.
class SocketOut {
public:
    SocketOut(DataThread &thread, int socket, SendPosition &position, milliseconds stallLimit)
        : m_thread(thread), m_socket(socket), m_position(position), m_stallLimit(stallLimit) {}

    void sendAll(const char *data, qint64 size) {
        while (size > 0) {
            const ssize_t sent = ::send(m_socket, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN)
                    throw socketFailure(errno);
                waitForRoom();
                continue;
            }
            took(sent);
            data += sent;
            size -= sent;
        }
    }

    // Sends up to `count` bytes of the file from `offset` and moves the offset; answers the
    // bytes sent (0 at the file's end), or -1 when the kernel cannot send from this file.
    qint64 sendFrom(const FileDescriptor &file, qint64 &offset, qint64 count) {
        while (true) {
            off_t at = off_t(offset);
            const ssize_t sent = ::sendfile(m_socket, file.get(), &at, size_t(count));
            if (sent >= 0) {
                took(sent);
                offset = at;
                return sent;
            }
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                waitForRoom();
                continue;
            }
            if (isRefusal(errno))
                return -1;
            throw socketFailure(errno);
        }
    }

    void checkStop() const {
        if (m_thread.stopAsked())
            throw CancelledException();
    }

private:
    void took(qint64 bytes) { m_position.writtenOut.fetch_add(bytes, std::memory_order_relaxed); }

    void waitForRoom() const {
        switch (m_thread.waitFor(m_socket, POLLOUT, m_stallLimit)) {
        case DataThread::Wait::ready:
            return;
        case DataThread::Wait::stopped:
            throw CancelledException();
        case DataThread::Wait::timedOut:
            throw TransferError("Timed out: the receiver took no data for " +
                                    std::to_string(m_stallLimit.count()) + " ms",
                                TransferError::Kind::timedOut);
        }
    }

    DataThread &m_thread;
    int m_socket;
    SendPosition &m_position;
    milliseconds m_stallLimit;
};

TransferError longerThanAnnounced(const FileSource &file) {
    return TransferError("File " + file.name.toStdString() + " is longer than announced");
}

TransferError shorterThanAnnounced(const FileSource &file) {
    return TransferError("File " + file.name.toStdString() + " is shorter than announced");
}

// Copies up to `count` bytes of the file from `offset` through the buffer; answers how many.
qint64 copyFrom(SocketOut &out, const FileDescriptor &file, const FileSource &source,
                qint64 &offset, qint64 count, QByteArray &buffer) {
    ssize_t read;
    do {
        read = ::pread(file.get(), buffer.data(), size_t(std::min<qint64>(count, buffer.size())),
                       off_t(offset));
    } while (read < 0 && errno == EINTR);
    if (read < 0)
        throw std::runtime_error("cannot read " + source.path->toStdString() + ": " +
                                 std::strerror(errno));
    out.sendAll(buffer.constData(), read);
    offset += read;
    return read;
}

void sendFromDisk(SocketOut &out, const FileSource &source, const Config &config) {
    const FileDescriptor file = FileDescriptor::openToRead(*source.path);
    QByteArray buffer; // only once the kernel refuses to send from the file
    if (source.size == 0 && file.hasDataAt(0))
        throw longerThanAnnounced(source);
    qint64 offset = 0;
    while (offset < source.size) {
        out.checkStop();
        const qint64 piece = std::min(filePieceBytes, source.size - offset);
        // The framing has only the announced sizes: a file that grew must neither spill into the
        // next nor pass for complete, so its end is read before its last bytes go out.
        if (offset + piece == source.size && file.hasDataAt(source.size))
            throw longerThanAnnounced(source);
        const qint64 moved = buffer.isEmpty() ? out.sendFrom(file, offset, piece)
                                              : copyFrom(out, file, source, offset, piece, buffer);
        if (moved < 0) {
            buffer.resize(config.limits.sendChunkBytes);
            continue;
        }
        if (moved == 0)
            throw shorterThanAnnounced(source);
    }
}

void sendFromStream(SocketOut &out, const FileSource &source, const Config &config) {
    const std::unique_ptr<ChunkStream> stream = source.openRead(config.limits.sendChunkBytes);
    qint64 sent = 0;
    while (std::optional<QByteArray> chunk = stream->next()) {
        out.checkStop();
        sent += chunk->size();
        if (sent > source.size || (sent == source.size && stream->next()))
            throw longerThanAnnounced(source);
        out.sendAll(chunk->constData(), chunk->size());
    }
    if (sent != source.size)
        throw shorterThanAnnounced(source);
}

} // namespace

void sendFileData(DataThread &thread, int socket, const QList<FileSource> &files,
                  SendPosition &position, const Config &config) {
    SocketOut out(thread, socket, position, config.timings.stallLimit);
    // The owner follows the position on its own rhythm: a report per file would wake it for
    // every small file.
    for (int i = 0; i < files.size(); ++i) {
        position.file = i;
        const FileSource &file = files[i];
        if (file.path && !file.streamFactory)
            sendFromDisk(out, file, config);
        else
            sendFromStream(out, file, config);
    }
}

} // namespace wendrift
