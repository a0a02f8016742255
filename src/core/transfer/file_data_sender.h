#pragma once

#include "config/config.h"
#include "files/file_source.h"

#include <QList>

#include <atomic>

namespace wendrift {

class DataThread;

// How far the sending data thread has got, for its owner to read at any time.
struct SendPosition {
    std::atomic<int> file{-1};         // the file being sent
    std::atomic<qint64> writtenOut{0}; // bytes the socket has taken, header included
};

// Sends the files' data, in order and exactly as announced, into the connected non-blocking
// socket. A file on disk goes from the page cache straight to the socket where the kernel
// can, and by a copy where it refuses; a file from a stream is copied. Runs on a DataThread.
// Throws TransferError on a failure, std::runtime_error when a file cannot be read, and
// CancelledException when the owner stops it.
void sendFileData(DataThread &thread, int socket, const QList<FileSource> &files,
                  SendPosition &position, const Config &config);

} // namespace wendrift
