#pragma once

// Hand-written peers for the transfer protocol: a raw sender and a raw receiver that put
// exact bytes on a loopback connection, and helpers for the files the tests look at.

#include "chunk_list.h"
#include "models/file_source.h"
#include "models/transfer_item.h"
#include "services/file_transfer_service.h"
#include "services/tcp_service.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <memory>
#include <optional>

namespace wendrift::test {

// How long any wait in these tests may take; generous, for a loaded machine.
constexpr int patience = 20000;

inline QByteArray u32(quint32 value) {
    QByteArray out(4, 0);
    qToBigEndian(value, out.data());
    return out;
}

inline QByteArray i64(qint64 value) {
    QByteArray out(8, 0);
    qToBigEndian(value, out.data());
    return out;
}

// A header written field by field from raw bytes, whatever they hold.
inline QByteArray rawHeader(const QByteArray &sender,
                            const QList<QPair<QByteArray, qint64>> &files) {
    QByteArray out = u32(quint32(sender.size())) + sender + u32(quint32(files.size()));
    for (const auto &[name, size] : files)
        out += u32(quint32(name.size())) + name + i64(size);
    return out;
}

inline QByteArray packet(quint32 index, qint64 bytes, PacketStatus status) {
    return buildTransferProgressPacket(index, bytes, status);
}

struct Packet {
    quint32 index;
    qint64 bytes;
    PacketStatus status;
    bool operator==(const Packet &) const = default;
};

// The 14-byte packets in a reply stream that follows the decision byte.
inline QList<Packet> parsePackets(const QByteArray &bytes) {
    QList<Packet> packets;
    for (qsizetype at = 0; at + progressPacketSize <= bytes.size(); at += progressPacketSize) {
        const char *p = bytes.constData() + at;
        packets.append({qFromBigEndian<quint32>(p + 1), qFromBigEndian<qint64>(p + 5),
                        PacketStatus(quint8(p[13]))});
    }
    return packets;
}

inline QList<Packet> withStatus(const QList<Packet> &packets, PacketStatus status) {
    QList<Packet> matching;
    for (const Packet &p : packets) {
        if (p.status == status)
            matching.append(p);
    }
    return matching;
}

inline QByteArray randomBytes(qint64 size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = char(generator.generate());
    return bytes;
}

inline QString writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

inline QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The entries directly inside a folder, sorted by code point.
inline QStringList entries(const QString &folder) {
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Unsorted);
    names.sort();
    return names;
}

// Every file and link below a folder, as sorted paths relative to it.
inline QStringList filesUnder(const QString &root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

inline QStringList statusNames(const QList<TransferItemPtr> &items) {
    QStringList names;
    for (const TransferItemPtr &item : items)
        names.append(toString(item->status));
    return names;
}

inline FileSource streamedFile(const QString &name, qint64 announced,
                               const QList<QByteArray> &chunks) {
    return FileSource{name, announced, std::nullopt,
                      [chunks] { return std::make_unique<ChunkList>(chunks); }};
}

// Starts a send and answers a flag that turns true once it has ended in any way.
inline std::shared_ptr<bool> startSend(FileTransferService &service, const QList<FileSource> &files,
                                       const DeviceInfo &target, QList<TransferItemPtr> &created,
                                       QObject *context) {
    auto ended = std::make_shared<bool>(false);
    QCoro::connect(
        service.sendFiles(
            files, [&created](const QList<TransferItemPtr> &items) { created = items; }, target),
        context, [ended] { *ended = true; });
    return ended;
}

inline DeviceInfo loopbackPeer(quint16 port, const QString &name = QStringLiteral("Receiver")) {
    return DeviceInfo{.id = name,
                      .name = name,
                      .ip = QStringLiteral("127.0.0.1"),
                      .port = port,
                      .lastSeen = {},
                      .isReceiving = true,
                      .platform = QStringLiteral("linux")};
}

// A sender played from the test: it writes exactly what it is told and keeps every byte
// the receiver answers.
class ScriptedSender : public QObject {
public:
    explicit ScriptedSender(quint16 port, const QString &from = QStringLiteral("127.0.0.1")) {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { replies += socket.readAll(); });
        if (!socket.bind(QHostAddress(from)))
            qFatal("cannot bind the scripted sender to %s", qPrintable(from));
        socket.connectToHost(QHostAddress::LocalHost, port);
    }

    bool waitConnected() {
        const bool connected = QTest::qWaitFor(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; }, patience);
        if (connected)
            socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return connected;
    }

    void send(const QByteArray &bytes) {
        socket.write(bytes);
        socket.flush();
    }

    // Streams the bytes without holding more than a little of them in memory at a time.
    bool streamZeros(qint64 total) {
        const QByteArray chunk(256 * 1024, 0);
        for (qint64 sent = 0; sent < total;) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                return false;
            if (socket.bytesToWrite() > 1024 * 1024) {
                QSignalSpy written(&socket, &QTcpSocket::bytesWritten);
                written.wait(1000);
                continue;
            }
            socket.write(chunk.left(std::min<qint64>(chunk.size(), total - sent)));
            sent += std::min<qint64>(chunk.size(), total - sent);
        }
        return true;
    }

    bool isClosed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    std::optional<char> decision() const {
        return replies.isEmpty() ? std::nullopt : std::optional<char>(replies.at(0));
    }
    QList<Packet> packets() const { return parsePackets(replies.mid(1)); }

    QTcpSocket socket;
    QByteArray replies;
};

// A receiver played from the test: it records what the sender writes and answers with the
// bytes it is given, once the header is in and once all announced data is in.
class ScriptedReceiver : public QObject {
public:
    ScriptedReceiver() {
        if (!server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen for the scripted receiver");
        connect(&server, &QTcpServer::newConnection, this, [this] {
            socket = server.nextPendingConnection();
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(socket, &QTcpSocket::readyRead, this, &ScriptedReceiver::onData);
            connect(socket, &QTcpSocket::disconnected, this, [this] { ended = true; });
        });
    }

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

    QTcpServer server;
    QTcpSocket *socket = nullptr; // a child of the server
    QByteArray received;
    std::optional<ParsedHeader> header;
    bool ended = false;

private:
    void onData() {
        if (header && holdData)
            return;
        received += socket->readAll();
        if (!header) {
            header = tryParseHeader(received);
            if (!header)
                return;
            answer(onHeader, closeOnHeader);
            if (holdData) {
                socket->setReadBufferSize(1);
                return;
            }
        }
        qint64 announced = 0;
        for (const FileEntry &file : header->files)
            announced += file.size;
        if (!m_allDataAnswered && dataBytes() >= announced) {
            m_allDataAnswered = true;
            answer(onAllData, closeOnAllData);
        }
    }

    void answer(const QByteArray &bytes, bool close) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(bytes);
        socket->flush();
        if (close)
            socket->disconnectFromHost();
    }

    bool m_allDataAnswered = false;
};

} // namespace wendrift::test
