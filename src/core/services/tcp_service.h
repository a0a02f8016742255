#pragma once

#include "config/config.h"
#include "models/file_source.h"
#include "models/incoming_request.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QTcpServer;
class QTcpSocket;

namespace wendrift {

// A failure of the transfer protocol; what() is the text the user-facing mapping reads.
class TransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A header that can never become valid (bad UTF-8, a NUL in a name, a negative size) or
// that exceeds the limits we are willing to buffer.
class MalformedHeaderError : public TransferError {
public:
    using TransferError::TransferError;
};

// ---- Byte layouts -------------------------------------------------------------------

enum class PacketStatus : quint8 { progress = 0, fileComplete = 1, receiverFailed = 2 };

constexpr int progressPacketSize = 14;
constexpr char progressPacketMarker = 0x10;

QByteArray buildTransferHeader(const QString &senderName, const QList<FileEntry> &files);
QByteArray buildTransferProgressPacket(quint32 fileIndex, qint64 bytes, PacketStatus status);

struct ParsedHeader {
    qint64 length = 0;
    QList<FileEntry> files;
    QString senderName;
};

// Parses a header from a buffer that grows as bytes arrive. It remembers how far it got,
// so feeding it a header one byte at a time costs no more than parsing it once.
class HeaderParser {
public:
    explicit HeaderParser(const Limits &limits = {}) : m_limits(limits) {}

    // Nothing while the buffer holds no whole header; throws MalformedHeaderError.
    std::optional<ParsedHeader> parse(const QByteArray &buffer);

private:
    Limits m_limits;
    qint64 m_position = 0;
    std::optional<QString> m_senderName;
    std::optional<quint32> m_fileCount;
    QList<FileEntry> m_files;
    qint64 m_totalSize = 0;
};

inline std::optional<ParsedHeader> tryParseHeader(const QByteArray &buffer, const Limits &limits = {}) {
    return HeaderParser(limits).parse(buffer);
}

// ---- Sender's exchange --------------------------------------------------------------

// What the sender keeps while waiting for the receiver's replies.
struct SenderReplies {
    std::optional<bool> decision;
    bool decisionSeen = false;
    QSet<quint32> confirmed;
    QByteArray buffer;
    // Set once: success (no text) or the error text.
    std::optional<std::optional<QString>> completion;

    void complete() {
        if (!completion)
            completion.emplace(std::nullopt);
    }
    void fail(const QString &error) {
        if (!completion)
            completion.emplace(error);
    }
};

using ProgressCallback = std::function<void(quint32 fileIndex, qint64 bytes, bool complete)>;

// Consumes whole 14-byte packets from the reply buffer, skipping stray bytes.
void processProgressBuffer(SenderReplies &replies, int fileCount, const ProgressCallback &onProgress);

struct SendCallbacks {
    std::function<bool()> isCancelled;
    std::function<void()> onAccepted;
    std::function<void(int fileIndex)> onFileStart;
    ProgressCallback onProgress;
};

// The sender's whole conversation on a connected socket: header, decision, file data and
// confirmations. Throws on any failure; never closes the connection.
QCoro::Task<> writeTransferHeader(QList<FileSource> files, SendCallbacks callbacks,
                                  QString senderName, QTcpSocket *connection, Config config);

// ---- Receiver's header reader ---------------------------------------------------------

struct HeaderReadResult {
    QList<FileEntry> files;
    QString senderName;
    QByteArray leftover; // bytes that arrived after the header
};

// Reads the header from a fresh connection and leaves the rest unread, so the kernel
// holds back the sender until we resume. Throws TransferError on time-out, on a closed
// connection and on a malformed header.
QCoro::Task<HeaderReadResult> readTransferHeader(QTcpSocket *connection, Config config);

// ---- Listening socket -----------------------------------------------------------------

class TcpServerService : public QObject {
    Q_OBJECT
public:
    using ConnectionHandler = std::function<void(QTcpSocket *connection, const QString &peerIp)>;

    explicit TcpServerService(QObject *parent = nullptr);
    ~TcpServerService() override;

    // Listens on every IPv4 address; throws TransferError when the port cannot be bound.
    // Each accepted connection gets TCP_NODELAY and goes to the handler, which owns it.
    void start(quint16 port, ConnectionHandler onConnection);
    bool isListening() const;
    quint16 port() const;

private:
    void acceptPending();

    std::unique_ptr<QTcpServer> m_serverSocket;
    ConnectionHandler m_onConnection;
};

} // namespace wendrift
