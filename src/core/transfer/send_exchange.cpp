#include "transfer/send_exchange.h"

#include "support/sockets.h"
#include "transfer/data_thread.h"
#include "transfer/file_data_sender.h"
#include "transfer/socket_hand_over.h"

#include <QTcpSocket>

#include <chrono>

namespace wendrift {

namespace {

using Clock = std::chrono::steady_clock;
using Kind = TransferError::Kind;

const QString declinedText = QStringLiteral("Transfer declined by receiver");
const QString unansweredText = QStringLiteral("Receiver closed the connection unanswered");
const QString disconnectedText =
    QStringLiteral("Receiver disconnected before confirming completion.");
const QString receiverFailedText = QStringLiteral("Receiver failed while writing file data.");

TransferError socketFailure(const QAbstractSocket *socket) {
    switch (socket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return TransferError("Connection refused", Kind::unavailable);
    case QAbstractSocket::RemoteHostClosedError:
        return TransferError("Connection reset by peer", Kind::unavailable);
    case QAbstractSocket::SocketTimeoutError:
        return TransferError("Connection timed out", Kind::timedOut);
    default:
        return TransferError(socket->errorString().toStdString());
    }
}

// Why the exchange failed, for one that ended otherwise than confirmed.
TransferError endFailure(const SenderReplies &replies) {
    switch (*replies.end) {
    case ExchangeEnd::receiverFailed:
        return TransferError(receiverFailedText.toStdString());
    case ExchangeEnd::disconnected:
        return TransferError(disconnectedText.toStdString());
    case ExchangeEnd::socketError:
        return *replies.socketFailure;
    case ExchangeEnd::confirmed:
        break;
    }
    Q_UNREACHABLE();
}

TransferError stalled(std::chrono::milliseconds limit) {
    return TransferError("Timed out: the receiver took no data for " +
                             std::to_string(limit.count()) + " ms",
                         Kind::timedOut);
}

} // namespace

void processProgressBuffer(SenderReplies &replies, int fileCount,
                           const ProgressCallback &onProgress) {
    QByteArray &buffer = replies.buffer;
    qint64 at = 0;
    while (buffer.size() - at >= progressPacketSize) {
        const std::optional<ProgressPacket> packet = readProgressPacket(buffer, at);
        if (!packet) {
            ++at;
            continue;
        }
        at += progressPacketSize;
        const bool complete = packet->status == quint8(PacketStatus::fileComplete);
        if (onProgress)
            onProgress(packet->fileIndex, std::max<qint64>(packet->bytes, 0), complete);
        if (complete) {
            // A confirmation of a file we never announced confirms nothing.
            if (packet->fileIndex < quint32(fileCount))
                replies.confirmed.insert(packet->fileIndex);
            if (replies.confirmed.size() >= fileCount)
                replies.finish(ExchangeEnd::confirmed);
        } else if (packet->status == quint8(PacketStatus::receiverFailed)) {
            replies.finish(ExchangeEnd::receiverFailed);
        }
    }
    buffer.remove(0, at);
}

namespace {

// Reads the receiver's replies as they arrive, for as long as it lives.
class ReplyReader {
public:
    ReplyReader(QTcpSocket *socket, int fileCount, ProgressCallback onProgress)
        : m_socket(socket), m_fileCount(fileCount), m_onProgress(std::move(onProgress)) {
        QObject::connect(socket, &QTcpSocket::readyRead, &wakeup, [this] { onData(); });
        QObject::connect(socket, &QTcpSocket::disconnected, &wakeup, [this] { onEnd(); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, &wakeup, [this] { onError(); });
        onData();
    }

    SenderReplies replies;
    Wakeup wakeup;

    // Waits until the condition holds or the time is up; answers the condition.
    template<typename Condition>
    QCoro::Task<bool> waitUntil(Condition condition, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!condition()) {
            const auto remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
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
        readAll();
        replies.finish(replies.confirmed.size() >= m_fileCount ? ExchangeEnd::confirmed
                                                               : ExchangeEnd::disconnected);
        wakeup.fire();
    }

    void onError() {
        if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
            return; // the end of the connection, handled by onEnd
        readAll();
        replies.finish(ExchangeEnd::socketError, socketFailure(m_socket));
        wakeup.fire();
    }

    void readAll() {
        while (m_socket->bytesAvailable() > 0) {
            QByteArray chunk = m_socket->read(m_socket->bytesAvailable());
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
    ProgressCallback m_onProgress;
};

// One send over a connected socket, step by step; see writeTransferHeader.
class SendExchange {
public:
    SendExchange(QList<FileSource> files, SendCallbacks callbacks, QTcpSocket *connection,
                 Config config)
        : m_files(std::move(files)), m_callbacks(std::move(callbacks)), m_connection(connection),
          m_config(std::move(config)),
          m_reader(connection, int(m_files.size()), [this](quint32 i, qint64 bytes, bool complete) {
              onProgress(i, bytes, complete);
          }) {
        // What has been passed on to the system: a closed connection drops what the socket
        // still held, so this, not what was handed to the socket, tells what really went out.
        QObject::connect(connection, &QIODevice::channelBytesWritten, &m_counter,
                         [this](int, qint64 bytes) { m_position.writtenOut += bytes; });
    }

    void writeHeader(const QString &senderName) {
        m_connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QList<FileEntry> entries;
        for (const FileSource &file : std::as_const(m_files))
            entries.append({file.name, file.size});
        const QByteArray header = buildTransferHeader(senderName, entries);
        m_connection->write(header);
        m_connection->flush();
        m_headerBytes = header.size();
        qint64 end = m_headerBytes;
        for (const FileEntry &entry : std::as_const(entries))
            m_fileEnds.append(end += entry.size);
    }

    QCoro::Task<> awaitDecision() {
        const SenderReplies &replies = m_reader.replies;
        const bool decided = co_await m_reader.waitUntil(
            [&] { return replies.decision || replies.end; }, m_config.timings.decisionTimeout);
        if (!decided)
            throw TransferError("Timed out waiting for the receiver's decision", Kind::timedOut);
        if (!replies.decision)
            throw TransferError(unansweredText.toStdString(), Kind::busy);
        if (!*replies.decision)
            throw TransferError(declinedText.toStdString(), Kind::declined);
        if (m_callbacks.onAccepted)
            m_callbacks.onAccepted();
    }

    // The header goes out whole before the data thread writes beside the socket.
    QCoro::Task<> flushHeader() {
        const auto since = Clock::now();
        const std::chrono::milliseconds limit = m_config.timings.stallLimit;
        while (m_connection->bytesToWrite() > 0) {
            const auto quiet =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
            if (quiet >= limit)
                throw stalled(limit);
            co_await waitForSocketActivity(m_connection, limit - quiet);
            checkStillSending();
        }
        checkStillSending();
        if (m_position.writtenOut < m_headerBytes)
            throw socketFailure(m_connection);
    }

    // The data thread writes the files while this follows it into the callbacks and watches
    // the receiver's replies.
    QCoro::Task<> sendData() {
        const SocketHandOver socket(*m_connection, SocketHandOver::Reader::qt);
        DataThread data([&, files = m_files](DataThread &thread) {
            sendFileData(thread, socket.descriptor(), files, m_position, m_config);
        });
        if (m_callbacks.token)
            data.stopWhenCancelled(*m_callbacks.token);
        std::exception_ptr stopCause;
        while (!data.finished()) {
            co_await data.nextReport(m_config.timings.notifyInterval);
            if (!stopCause && !closedAfterConfirming()) {
                try {
                    checkStillSending();
                } catch (...) {
                    stopCause = std::current_exception();
                    data.stop();
                }
            }
            follow();
        }
        follow();
        if (stopCause)
            std::rethrow_exception(stopCause);
        data.rethrow();
    }

    QCoro::Task<> awaitConfirmations() {
        qint64 totalBytes = 0;
        for (const FileSource &file : std::as_const(m_files))
            totalBytes += file.size;
        const bool ended =
            co_await m_reader.waitUntil([&] { return m_reader.replies.end.has_value(); },
                                        m_config.timings.confirmationTimeout(totalBytes));
        if (!ended)
            throw TransferError("Timed out waiting for the receiver to confirm the files",
                                Kind::timedOut);
        if (*m_reader.replies.end != ExchangeEnd::confirmed)
            throw endFailure(m_reader.replies);
    }

private:
    bool isWrittenOut(quint32 i) const { return m_position.writtenOut >= m_fileEnds[int(i)]; }

    // A confirmation counts only for a file whose bytes have all gone out: one that comes
    // earlier is held back until then, so a cancel in between is never taken for success.
    void onProgress(quint32 i, qint64 bytes, bool complete) {
        if (complete && i < quint32(m_files.size()) && !isWrittenOut(i)) {
            m_heldBack.insert(i);
            complete = false;
        }
        if (m_callbacks.onProgress)
            m_callbacks.onProgress(i, bytes, complete);
    }

    // Tells of the files the thread has started and of the held-back confirmations whose
    // bytes have now gone out.
    void follow() {
        for (; m_started <= m_position.file && m_started < m_files.size(); ++m_started) {
            if (m_callbacks.onFileStart)
                m_callbacks.onFileStart(m_started);
        }
        for (auto it = m_heldBack.begin(); it != m_heldBack.end();) {
            if (!isWrittenOut(*it)) {
                ++it;
                continue;
            }
            if (m_callbacks.onProgress)
                m_callbacks.onProgress(*it, m_files[int(*it)].size, true);
            it = m_heldBack.erase(it);
        }
    }

    // A receiver that has confirmed every file may close while the thread is still returning
    // from its last write: the thread's own end tells whether all went out.
    bool closedAfterConfirming() const {
        return m_reader.replies.end == ExchangeEnd::confirmed &&
               m_connection->state() != QAbstractSocket::ConnectedState && !cancelled();
    }

    bool cancelled() const { return m_callbacks.token && m_callbacks.token->cancelled(); }

    // Throws when the exchange cannot go on while file data is being written.
    void checkStillSending() const {
        if (cancelled())
            throw CancelledException();
        if (m_reader.replies.end == ExchangeEnd::receiverFailed)
            throw TransferError(receiverFailedText.toStdString());
        if (m_connection->state() != QAbstractSocket::ConnectedState)
            throw socketFailure(m_connection);
    }

    const QList<FileSource> m_files;
    const SendCallbacks m_callbacks;
    QTcpSocket *const m_connection;
    const Config m_config;
    SendPosition m_position;
    QObject m_counter; // ends the count of written bytes with the exchange
    qint64 m_headerBytes = 0;
    QList<qint64> m_fileEnds; // where each file ends in the stream
    QSet<quint32> m_heldBack;
    int m_started = 0;
    ReplyReader m_reader;
};

} // namespace

QCoro::Task<> writeTransferHeader(QList<FileSource> files, SendCallbacks callbacks,
                                  QString senderName, QTcpSocket *connection, Config config) {
    SendExchange exchange(std::move(files), std::move(callbacks), connection, std::move(config));
    exchange.writeHeader(senderName);
    co_await exchange.awaitDecision();
    co_await exchange.flushHeader();
    co_await exchange.sendData();
    co_await exchange.awaitConfirmations();
}

} // namespace wendrift
