#pragma once

// Hand-played peers of the transfer protocol on loopback: a sender and a receiver that put
// exact bytes on the connection and keep every byte the other side answers.

#include "transfer/incoming_request.h"
#include "transfer/wire_format.h"

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace wendrift::test {

struct Packet {
    quint32 index;
    qint64 bytes;
    PacketStatus status;
    bool operator==(const Packet &) const = default;
};

// The 14-byte packets in a reply stream that follows the decision byte.
QList<Packet> parsePackets(const QByteArray &bytes);

// A sender played from the test: it writes exactly what it is told and keeps every byte
// the receiver answers, the decision byte first.
class ScriptedSender : public QObject {
public:
    explicit ScriptedSender(quint16 port, const QString &from = QStringLiteral("127.0.0.1"));

    bool waitConnected();
    // Connects and asks to send these files; false when no connection could be made.
    bool request(const QString &senderName, const QList<FileEntry> &files);
    void send(const QByteArray &bytes);
    // Streams the bytes without holding more than a little of them in memory at a time.
    bool streamZeros(qint64 total);
    void close() { socket.disconnectFromHost(); }

    bool isClosed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    // The receiver's answer: 1 for yes, 0 for no; nothing while it has not answered.
    std::optional<int> decision() const {
        return replies.isEmpty() ? std::nullopt : std::optional<int>(replies.at(0));
    }
    QList<Packet> packets() const { return parsePackets(replies.mid(1)); }

    QTcpSocket socket;
    QByteArray replies;
};

// A receiver played from the test: it records what the sender writes and answers with the
// bytes it is given, once the header is in and once all announced data is in.
class ScriptedReceiver : public QObject {
public:
    ScriptedReceiver();

    quint16 port() const { return server.serverPort(); }

    qint64 dataBytes() const { return header ? received.size() - header->length : 0; }
    QByteArray data() const { return header ? received.mid(header->length) : QByteArray(); }

    // The script.
    QByteArray onHeader;
    bool closeOnHeader = false;
    QByteArray onAllData;
    bool closeOnAllData = false;
    // Once the header is in, nothing more is read: the sender's data piles up unread.
    bool holdData = false;
    // Reads again what was held back, and from then on all that comes.
    void resume();

    QTcpServer server;
    QTcpSocket *socket = nullptr; // a child of the server
    QByteArray received;
    std::optional<ParsedHeader> header;
    bool ended = false;

private:
    void onData();
    void answer(const QByteArray &bytes, bool close);

    bool m_allDataAnswered = false;
};

} // namespace wendrift::test
