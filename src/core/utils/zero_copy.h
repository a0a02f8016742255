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

} // namespace wendrift
