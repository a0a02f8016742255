#pragma once

#include <QtGlobal>

namespace wendrift {

// What one kernel copy moved, or why it moved nothing.
struct Moved {
    enum Kind {
        bytes,      // `count` bytes moved; 0 at the end of the source
        wouldBlock, // the destination takes nothing, or the source holds nothing, for now
        refused,    // the kernel cannot do this for these descriptors: copy another way
    };
    Kind kind = bytes;
    qint64 count = 0;
};

// Sends up to `count` bytes of the file from `offset` straight from the page cache into the
// non-blocking socket. A peer that has gone is an error, not a signal to the process.
// Throws std::system_error on any other failure.
Moved sendFileData(int socket, int file, qint64 offset, qint64 count);

// Writes what the non-blocking socket takes now, without a signal if the peer has gone.
// Answers the bytes written (0 when it takes none now), or -1 when the connection failed.
qint64 sendNow(int socket, const char *data, qint64 size);

// A pipe that carries socket data into a file without a copy through user space.
class SplicePipe {
public:
    SplicePipe();
    ~SplicePipe();
    SplicePipe(const SplicePipe &) = delete;
    SplicePipe &operator=(const SplicePipe &) = delete;

    // False when no pipe could be made (out of descriptors): copy another way.
    bool isValid() const { return m_read >= 0; }

    // Moves up to `max` bytes waiting on the non-blocking socket into the file at its
    // position. Answers wouldBlock when none wait (or the connection ended: the socket's
    // owner learns that from its own read), and refused when the kernel cannot splice from
    // this socket or into this file (the bytes already in the pipe then reach the file by a
    // copy). Throws std::system_error when the file cannot take them.
    Moved move(int socket, int file, qint64 max);

private:
    void drainInto(int file, qint64 count);

    int m_read = -1;
    int m_write = -1;
    qint64 m_capacity = 0;
    bool m_fileRefuses = false;
};

} // namespace wendrift
