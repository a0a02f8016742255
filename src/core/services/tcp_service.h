#pragma once

#include "config/config.h"
#include "errors.h"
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

class QTcpServer;
class QTcpSocket;

namespace wendrift {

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

// How the receiver's side of an exchange ended, as the sender sees it.
enum class ExchangeEnd {
    confirmed,      // every file was confirmed
    receiverFailed, // the receiver sent a failure packet
    disconnected,   // the connection closed before every file was confirmed
    socketError,    // the connection failed; the system's text says how
};

// What the sender keeps while waiting for the receiver's replies.
struct SenderReplies {
    std::optional<bool> decision;
    bool decisionSeen = false;
    QSet<quint32> confirmed;
    QByteArray buffer;
    // Set once, by the first end seen.
    std::optional<ExchangeEnd> end;
    QString socketError;

    void finish(ExchangeEnd how, const QString &error = {}) {
        if (end)
            return;
        end = how;
        socketError = error;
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
    // Closes the listening socket; connections already handed over stay.
    void stop();
    bool isListening() const;
    quint16 port() const;

private:
    void acceptPending();

    std::unique_ptr<QTcpServer> m_serverSocket;
    ConnectionHandler m_onConnection;
};

} // namespace wendrift
