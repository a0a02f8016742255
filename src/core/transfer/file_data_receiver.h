#pragma once

#include "config/config.h"
#include "support/file_descriptor.h"
#include "transfer/save_folder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <optional>

namespace wendrift {

class DataThread;
enum class PacketStatus : quint8;

// A file of an accepted request, as announced.
struct IncomingFile {
    QString name;
    qint64 size = 0;
};

// Writes the data that follows the header into new files of the save folder, in order, until
// every file is complete, the sender leaves or the owner stops it, and tells the sender its
// progress. Each file gets its name once it is whole; an unfinished one is discarded.
// Socket data goes through a pipe into each file without a copy where the kernel can.
// run() is the job of a DataThread; the rest is for the owner.
class FileDataReceiver {
public:
    struct Position {
        qsizetype completed = 0; // files written whole and confirmed to the sender
        qint64 bytes = 0;        // of the file after them
    };

    // `head` holds the first bytes of the data, already taken from the socket. The folder is
    // the thread's while it runs.
    FileDataReceiver(int socket, SaveFolder &folder, QList<IncomingFile> files, QByteArray head,
                     const Config &config);

    // Throws TransferError when a file cannot be written or the sender stalls. Returns when
    // the sender leaves (the position tells how far it got) or the owner stops it.
    void run(DataThread &thread);

    Position position() const;
    // Where a completed file was saved.
    QString savedPath(qsizetype index) const;
    // Once the thread has finished: the packets the socket did not take yet, in order.
    QByteArray unsent() const { return m_unsent; }
    int packetsSent() const { return m_packets; }

private:
    class Output;

    bool writeFile(DataThread &thread, const IncomingFile &file);
    qint64 take(DataThread &thread, Output &output, qint64 max);
    bool readAhead(DataThread &thread);
    bool awaitData(DataThread &thread, std::chrono::steady_clock::time_point since, bool &batching,
                   qint64 batchBytes);
    qint64 splice(Output &output, qint64 max);
    void drainPipe(Output &output, qint64 bytes);
    qint64 startCopying(Output &output, qint64 max);
    qint64 copy(Output &output, qint64 max);
    void wakeForAtLeast(qint64 bytes);
    void acknowledge(qint64 bytes);
    void tellSender(qint64 bytes, PacketStatus status);
    void sendWaiting();
    void setPosition(qsizetype completed, qint64 bytes);

    const int m_socket;
    SaveFolder &m_folder;
    const QList<IncomingFile> m_files;
    QByteArray m_head; // data taken from the socket and not yet written, from m_headUsed on
    const Config m_config;
    qint64 m_headUsed = 0;
    qint64 m_dataLeft = 0; // of every file, still to come
    qint64 m_wakeBytes = 1;
    qsizetype m_index = 0;
    FileDescriptor m_pipeRead;
    FileDescriptor m_pipeWrite;
    qint64 m_pipeBytes = 0;
    QByteArray m_copyBuffer; // once the kernel refuses to splice
    qint64 m_acknowledgedBytes = 0;
    std::optional<std::chrono::steady_clock::time_point>
        m_acknowledgedAt; // nothing before the first
    QByteArray m_unsent;
    std::chrono::steady_clock::time_point m_unsentSince; // when the oldest began to wait
    bool m_socketFull = false; // the socket took not all of the last replies
    int m_packets = 0;
    mutable std::mutex m_positionLock;
    Position m_position;
    QStringList m_savedPaths;
};

} // namespace wendrift
