/*
 * Carries a transfer over TCP: one side sends a header, waits for a decision byte, streams the
 * file data and collects confirmations, and the other accepts connections and parses the header.
 * On sending, ReplyReader turns socket signals into SenderReplies and wakes writeTransferHeader,
 * which also follows a data thread that writes the file bytes. On receiving, TcpServerService
 * hands each socket to its handler, and readTransferHeader feeds HeaderParser until the header is
 * whole. Numbers on the wire are big-endian.
 */
#include "services/tcp_service.h"

#include "services/file_data_sender.h"
#include "utils/data_thread.h"
#include "utils/file_descriptor.h"
#include "utils/sockets.h"

#include <QDebug>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <chrono>
#include <limits>

namespace wendrift {

namespace {

using Clock = std::chrono::steady_clock;

// The wording matters: FileTransferService::friendlyError chooses the user's message by it, so a
// rephrased text can end in a different message.
const QString declinedText = QStringLiteral("Transfer declined by receiver");
const QString unansweredText = QStringLiteral("Receiver closed the connection unanswered");
const QString disconnectedText = QStringLiteral("Receiver disconnected before confirming completion.");
const QString receiverFailedText = QStringLiteral("Receiver failed while writing file data.");

void appendU32(QByteArray &out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendI64(QByteArray &out, qint64 value) {
    char bytes[8];
    qToBigEndian(value, bytes);
    out.append(bytes, 8);
}

quint32 readU32(const QByteArray &buffer, qint64 at) {
    return qFromBigEndian<quint32>(buffer.constData() + at);
}

qint64 readI64(const QByteArray &buffer, qint64 at) {
    return qFromBigEndian<qint64>(buffer.constData() + at);
}

QString decodeStrict(const QByteArray &buffer, qint64 at, qint64 length, const char *what) {
    // Stateless makes a sequence cut off at the end an error, and ConvertInitialBom keeps a
    // leading byte order mark in the name instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoder runs when its result is converted to QString, so the type must stay spelled out
    // for hasError() to tell anything.
    QString text = decoder.decode(QByteArrayView(buffer.constData() + at, length));
    if (decoder.hasError())
        throw MalformedHeaderError(std::string(what) + " is not valid UTF-8");
    return text;
}

std::chrono::milliseconds remainingUntil(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

// The system's wording of a socket failure, which the user-facing messages are chosen by.
QString socketErrorText(const QAbstractSocket *socket) {
    switch (socket->error()) {
    case QAbstractSocket::ConnectionRefusedError: return QStringLiteral("Connection refused");
    case QAbstractSocket::RemoteHostClosedError: return QStringLiteral("Connection reset by peer");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("Connection timed out");
    default: return socket->errorString();
    }
}

// Why the exchange failed, for one that ended otherwise than confirmed.
QString failureText(const SenderReplies &replies) {
    switch (*replies.end) {
    case ExchangeEnd::receiverFailed: return receiverFailedText;
    case ExchangeEnd::disconnected: return disconnectedText;
    case ExchangeEnd::socketError: return replies.socketError;
    case ExchangeEnd::confirmed: break;
    }
    Q_UNREACHABLE();
}

} // namespace

// Lengths count UTF-8 bytes, not characters. A sender "Ann" with one file "a.txt" takes 4 + 3 + 4
// + 4 + 5 + 8 = 28 bytes, the last eight being the file's size.
QByteArray buildTransferHeader(const QString &senderName, const QList<FileEntry> &files) {
    QByteArray header;
    const QByteArray name = senderName.toUtf8();
    appendU32(header, quint32(name.size()));
    header.append(name);
    appendU32(header, quint32(files.size()));
    for (const FileEntry &file : files) {
        const QByteArray fileName = file.name.toUtf8();
        appendU32(header, quint32(fileName.size()));
        header.append(fileName);
        appendI64(header, file.size);
    }
    return header;
}

QByteArray buildTransferProgressPacket(quint32 fileIndex, qint64 bytes, PacketStatus status) {
    QByteArray packet;
    packet.reserve(progressPacketSize);
    packet.append(progressPacketMarker);
    appendU32(packet, fileIndex);
    appendI64(packet, bytes);
    packet.append(char(status));
    return packet;
}

// Takes up where the last call stopped, so each call needs the same bytes from the start with new
// ones appended. No value means that more bytes are needed; a broken rule throws.
std::optional<ParsedHeader> HeaderParser::parse(const QByteArray &buffer) {
    const qint64 size = buffer.size();
    if (!m_senderName) {
        if (size < 4)
            return std::nullopt;
        const quint32 nameLength = readU32(buffer, 0);
        if (nameLength > m_limits.maxSenderNameBytes)
            throw MalformedHeaderError("sender name of " + std::to_string(nameLength) +
                                       " bytes is over the limit");
        // The fixed eight bytes are the name's length and the file count: with the name "Ann"
        // nothing is taken until 11 bytes are there.
        if (size < qint64(nameLength) + 8)
            return std::nullopt;
        m_senderName = decodeStrict(buffer, 4, nameLength, "sender name");
        m_fileCount = readU32(buffer, 4 + nameLength);
        if (*m_fileCount > m_limits.maxFileCount)
            throw MalformedHeaderError(std::to_string(*m_fileCount) + " files are over the limit");
        m_position = qint64(nameLength) + 8;
    }
    // Zero files make a complete header at once. An entry is taken only when it is whole, since
    // m_position moves on after it; a partial one is read again from its start next time.
    while (quint32(m_files.size()) < *m_fileCount) {
        const qint64 p = m_position;
        if (size < p + 4)
            return std::nullopt;
        const quint32 nameLength = readU32(buffer, p);
        if (nameLength > m_limits.maxFileNameBytes)
            throw MalformedHeaderError("file name of " + std::to_string(nameLength) +
                                       " bytes is over the limit");
        if (size < p + 4 + nameLength + 8)
            return std::nullopt;
        const QString name = decodeStrict(buffer, p + 4, nameLength, "file name");
        if (name.contains(QChar(0)))
            throw MalformedHeaderError("file name contains NUL");
        const qint64 fileSize = readI64(buffer, p + 4 + nameLength);
        if (fileSize < 0)
            throw MalformedHeaderError("negative file size");
        // Subtracting first keeps the test itself from overflowing: with room for 5 more bytes, a
        // file of 10 is refused before the sum is made.
        if (fileSize > std::numeric_limits<qint64>::max() - m_totalSize)
            throw MalformedHeaderError("announced sizes add up past the largest size");
        m_totalSize += fileSize;
        m_files.append({name, fileSize});
        m_position = p + 4 + nameLength + 8;
        if (m_position > m_limits.maxHeaderBytes)
            throw MalformedHeaderError("header is over the size limit");
    }
    return ParsedHeader{m_position, m_files, *m_senderName};
}

// Takes whole packets off the buffer and leaves a cut-off one for the next call. In 20 bytes with
// the first marker at offset 3, three bytes are skipped, 14 are read and the last three stay.
void processProgressBuffer(SenderReplies &replies, int fileCount, const ProgressCallback &onProgress) {
    QByteArray &buffer = replies.buffer;
    qint64 at = 0;
    while (buffer.size() - at >= progressPacketSize) {
        if (buffer.at(at) != progressPacketMarker) {
            ++at;
            continue;
        }
        const quint32 index = readU32(buffer, at + 1);
        const qint64 bytes = std::max<qint64>(readI64(buffer, at + 5), 0);
        const auto status = quint8(buffer.at(at + 13));
        at += progressPacketSize;
        // Runs even for an index that no file has, so the callback must check the range.
        if (onProgress)
            onProgress(index, bytes, status == quint8(PacketStatus::fileComplete));
        if (status == quint8(PacketStatus::fileComplete)) {
            // A confirmation of a file we never announced confirms nothing.
            if (index < quint32(fileCount))
                replies.confirmed.insert(index);
            // The set counts a repeated confirmation once: file 0 confirmed twice out of two files
            // still leaves one missing.
            if (replies.confirmed.size() >= fileCount)
                replies.finish(ExchangeEnd::confirmed);
        } else if (status == quint8(PacketStatus::receiverFailed)) {
            replies.finish(ExchangeEnd::receiverFailed);
        }
    }
    buffer.remove(0, at);
}

namespace {

// Reads the receiver's replies as they arrive, for as long as it lives.
class ReplyReader {
public:
    // Keeps a reference to the callback, so the caller's function must outlive the reader. The
    // wakeup member is the receiver of the connections, and they end with it.
    ReplyReader(QTcpSocket *socket, int fileCount, const ProgressCallback &onProgress)
        : m_socket(socket), m_fileCount(fileCount), m_onProgress(onProgress) {
        QObject::connect(socket, &QTcpSocket::readyRead, &wakeup, [this] { onData(); });
        QObject::connect(socket, &QTcpSocket::disconnected, &wakeup, [this] { onEnd(); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, &wakeup, [this] { onError(); });
        // Bytes that came before the connections were made emit no signal again, so they are
        // fetched here.
        onData();
    }

    SenderReplies replies;
    Wakeup wakeup;

    // Waits until the condition holds or the time is up; answers the condition.
    template<typename Condition>
    QCoro::Task<bool> waitUntil(Condition condition, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!condition()) {
            const auto remaining = remainingUntil(deadline);
            if (remaining.count() <= 0)
                co_return false;
            co_await nextEmission(&wakeup, &Wakeup::fired, remaining);
        }
        co_return true;
    }

private:
    void onData() {
        readAll();
        wakeup.fire();
    }

    // A connection that ends before a decision byte leaves the decision unset: the receiver
    // turned the connection away before anyone was asked.
    void onEnd() {
        // The last confirmations can arrive together with the close and still be unread; judging
        // the end before reading them would make a finished transfer look disconnected.
        readAll();
        replies.finish(replies.confirmed.size() >= m_fileCount ? ExchangeEnd::confirmed
                                                               : ExchangeEnd::disconnected);
        wakeup.fire();
    }

    void onError() {
        if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
            return; // the end of the connection, handled by onEnd
        readAll();
        replies.finish(ExchangeEnd::socketError, socketErrorText(m_socket));
        wakeup.fire();
    }

    void readAll() {
        while (m_socket->bytesAvailable() > 0) {
            QByteArray chunk = m_socket->read(m_socket->bytesAvailable());
            // A refusal sets the decision but not decisionSeen, so bytes after it are read and
            // dropped instead of being taken for packets.
            if (!replies.decisionSeen) {
                if (chunk.isEmpty() || replies.decision)
                    continue;
                replies.decision = chunk.at(0) == 1;
                if (!*replies.decision)
                    break;
                replies.decisionSeen = true;
                chunk.remove(0, 1);
            }
            replies.buffer.append(chunk);
            processProgressBuffer(replies, m_fileCount, m_onProgress);
        }
    }

    QTcpSocket *m_socket;
    int m_fileCount;
    const ProgressCallback &m_onProgress;
};

// Throws when the exchange cannot go on while file data is being written.
void checkStillSending(const ReplyReader &reader, QTcpSocket *connection, const SendCallbacks &callbacks) {
    // The order decides the message: a cancel aborts the socket and a failing receiver may close
    // it after its report, so both are asked before the plain loss of connection.
    if (callbacks.isCancelled && callbacks.isCancelled())
        throw CancelledException();
    if (reader.replies.end == ExchangeEnd::receiverFailed)
        throw TransferError(receiverFailedText.toStdString());
    if (connection->state() != QAbstractSocket::ConnectedState)
        throw TransferError(socketErrorText(connection).toStdString());
}

} // namespace

// Returns only when the receiver has confirmed all files. A cancel seen while data is going out
// throws CancelledException, and the failures found here throw TransferError. The socket stays the
// caller's and must live until the coroutine ends.
QCoro::Task<> writeTransferHeader(QList<FileSource> files, SendCallbacks callbacks,
                                  QString senderName, QTcpSocket *connection, Config config) {
    connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    QList<FileEntry> entries;
    qint64 totalBytes = 0;
    for (const FileSource &file : files) {
        entries.append({file.name, file.size});
        totalBytes += file.size;
    }
    // What has been passed on to the system: a closed connection drops what the socket still
    // held, so this, not what was handed to the socket, tells what really went out.
    SendPosition position;
    // Its destruction ends the connection below, whose lambda writes into this frame. The
    // connection is made before the header is written so that those bytes are counted.
    QObject counter;
    QObject::connect(connection, &QIODevice::channelBytesWritten, &counter,
                     [&position](int, qint64 bytes) { position.writtenOut += bytes; });
    const QByteArray header = buildTransferHeader(senderName, entries);
    connection->write(header);
    connection->flush();

    // Where each file ends in the stream.
    QList<qint64> fileEnds;
    // Counting starts with the header: after 28 header bytes, files of 10 and 0 bytes both end at
    // 38, so an empty file is out as soon as the one before it.
    qint64 end = header.size();
    for (const FileEntry &entry : std::as_const(entries))
        fileEnds.append(end += entry.size);
    const auto isWrittenOut = [&](quint32 i) { return position.writtenOut >= fileEnds[int(i)]; };

    // A confirmation counts only for a file whose bytes have all gone out: one that comes
    // earlier is held back until then, so a cancel in between is never taken for success.
    QSet<quint32> heldBack;
    const ProgressCallback onProgress = [&](quint32 i, qint64 bytes, bool complete) {
        if (complete && i < quint32(files.size()) && !isWrittenOut(i)) {
            heldBack.insert(i);
            complete = false;
        }
        if (callbacks.onProgress)
            callbacks.onProgress(i, bytes, complete);
    };
    const auto releaseWrittenOut = [&] {
        for (auto it = heldBack.begin(); it != heldBack.end();) {
            if (!isWrittenOut(*it)) {
                ++it;
                continue;
            }
            if (callbacks.onProgress)
                callbacks.onProgress(*it, files[int(*it)].size, true);
            it = heldBack.erase(it);
        }
    };

    ReplyReader reader(connection, int(files.size()), onProgress);

    // The wait also ends with the connection. The decision is then looked at by itself, so a
    // refusal followed by a close still counts as a refusal.
    const bool decided =
        co_await reader.waitUntil([&] { return reader.replies.decision || reader.replies.end; },
                                  config.timings.decisionTimeout);
    if (!decided)
        throw TransferError("Timed out waiting for the receiver's decision");
    if (!reader.replies.decision)
        throw TransferError(unansweredText.toStdString());
    if (!*reader.replies.decision)
        throw TransferError(declinedText.toStdString());
    if (callbacks.onAccepted)
        callbacks.onAccepted();

    // The header goes out whole before the data thread writes beside the socket.
    const auto headerSince = Clock::now();
    // Bytes still in Qt's buffer would otherwise go out among the file data. The wait shrinks with
    // the time used: under a limit of 10000 ms, 4000 ms spent leave 6000.
    while (connection->bytesToWrite() > 0) {
        const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - headerSince);
        if (quiet >= config.timings.stallLimit)
            throw TransferError("Timed out: the receiver took no data for " +
                                std::to_string(config.timings.stallLimit.count()) + " ms");
        co_await waitForSocketActivity(connection, config.timings.stallLimit - quiet);
        checkStillSending(reader, connection, callbacks);
    }
    checkStillSending(reader, connection, callbacks);
    // An empty buffer does not prove that the bytes reached the system, since a closing socket
    // throws them away; the counter does.
    if (position.writtenOut < header.size())
        throw TransferError(socketErrorText(connection).toStdString());

    {
        // The thread gets its own descriptor, which stays valid when the socket closes its own on
        // a cancel. Declared before the thread object, it is also destroyed after it.
        const FileDescriptor socket = FileDescriptor::duplicate(int(connection->socketDescriptor()));
        DataThread data([&, files](DataThread &thread) { sendFileData(thread, socket.get(), files, position, config); });
        std::exception_ptr stopCause;
        int started = 0;
        // Catches up on files the thread passed between two looks: with started at 1 and
        // position.file at 3, files 1, 2 and 3 are announced, and only then are completions
        // released.
        const auto follow = [&] {
            for (; started <= position.file && started < files.size(); ++started) {
                if (callbacks.onFileStart)
                    callbacks.onFileStart(started);
            }
            releaseWrittenOut();
        };
        while (!data.finished()) {
            co_await data.nextReport(config.timings.notifyInterval);
            // A receiver that has confirmed every file may close while the thread is still
            // returning from its last write: the thread's own end tells whether all went out.
            const bool closedAfterConfirming = reader.replies.end == ExchangeEnd::confirmed &&
                                               connection->state() != QAbstractSocket::ConnectedState &&
                                               !(callbacks.isCancelled && callbacks.isCancelled());
            // Only the first cause is kept, and it is not thrown yet: the thread uses the
            // descriptor, the position and the config by reference, so the loop goes on until it
            // has finished.
            if (!stopCause && !closedAfterConfirming) {
                try {
                    checkStillSending(reader, connection, callbacks);
                } catch (...) {
                    stopCause = std::current_exception();
                    data.stop();
                }
            }
            follow();
        }
        follow();
        // Thrown ahead of the thread's own error, which may be a mere result of being stopped.
        if (stopCause)
            std::rethrow_exception(stopCause);
        data.rethrow();
    }

    const bool ended = co_await reader.waitUntil([&] { return reader.replies.end.has_value(); },
                                                 config.timings.confirmationTimeout(totalBytes));
    if (!ended)
        throw TransferError("Timed out waiting for the receiver to confirm the files");
    if (*reader.replies.end != ExchangeEnd::confirmed)
        throw TransferError(failureText(reader.replies).toStdString());
}

// Bytes read past the header are returned with it, because they have left the socket: of 40 bytes
// with a header of 28, the last 12 are handed on. One deadline covers the whole header, however
// slowly it trickles in.
QCoro::Task<HeaderReadResult> readTransferHeader(QTcpSocket *connection, Config config) {
    const auto deadline = Clock::now() + config.timings.headerTimeout;
    HeaderParser parser(config.limits);
    QByteArray buffer;
    while (true) {
        if (const std::optional<ParsedHeader> header = parser.parse(buffer))
            co_return HeaderReadResult{header->files, header->senderName, buffer.mid(header->length)};
        if (buffer.size() >= config.limits.maxHeaderBytes)
            throw MalformedHeaderError("header is over the size limit");
        if (connection->bytesAvailable() > 0) {
            buffer.append(connection->read(
                std::min(connection->bytesAvailable(), config.limits.maxHeaderBytes - buffer.size())));
            continue;
        }
        // Asked only when nothing is left to read, so a header followed at once by a close is
        // still parsed.
        if (connection->state() != QAbstractSocket::ConnectedState)
            throw TransferError("Connection closed before the header was complete");
        const auto remaining = remainingUntil(deadline);
        if (remaining.count() <= 0)
            throw TransferError("Timed out waiting for the transfer header");
        co_await waitForSocketActivity(connection, remaining);
    }
}

TcpServerService::TcpServerService(QObject *parent) : QObject(parent) {}

TcpServerService::~TcpServerService() = default;

// The members change only after listening has succeeded, so a failed start leaves a server already
// running in place. With port 0 the system picks one, and port() tells which.
void TcpServerService::start(quint16 port, ConnectionHandler onConnection) {
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress::AnyIPv4, port))
        throw TransferError("Cannot listen on TCP port " + std::to_string(port) + ": " +
                            server->errorString().toStdString());
    m_onConnection = std::move(onConnection);
    m_serverSocket = std::move(server);
    connect(m_serverSocket.get(), &QTcpServer::newConnection, this, &TcpServerService::acceptPending);
    qInfo().noquote() << "[TcpServer] Listening on port" << m_serverSocket->serverPort();
}

void TcpServerService::stop() { m_serverSocket.reset(); }

bool TcpServerService::isListening() const { return m_serverSocket && m_serverSocket->isListening(); }

quint16 TcpServerService::port() const { return m_serverSocket ? m_serverSocket->serverPort() : 0; }

void TcpServerService::acceptPending() {
    while (QTcpSocket *connection = m_serverSocket->nextPendingConnection()) {
        // The server is the parent of its sockets and would delete them in stop(); from here on
        // the handler has to see to the socket's deletion.
        connection->setParent(nullptr);
        connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_onConnection(connection, connection->peerAddress().toString());
    }
}

} // namespace wendrift
