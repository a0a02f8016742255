/*
 * Plays either end of a transfer on Qt sockets that live in the test's own event loop. The sender
 * writes on demand and collects replies as they arrive. The receiver gathers all input in one
 * buffer, parses the header from its front, and sends its two scripted answers at the matching
 * points.
 */
#include "support/scripted_peers.h"

#include "support/loopback.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

namespace wendrift::test {

QList<Packet> parsePackets(const QByteArray &bytes) {
    QList<Packet> packets;
    // Bytes of an incomplete last packet are left out.
    for (qsizetype at = 0; at + progressPacketSize <= bytes.size(); at += progressPacketSize) {
        const char *p = bytes.constData() + at;
        packets.append({qFromBigEndian<quint32>(p + 1), qFromBigEndian<qint64>(p + 5),
                        PacketStatus(quint8(p[13]))});
    }
    return packets;
}

ScriptedSender::ScriptedSender(quint16 port, const QString &from) {
    connect(&socket, &QTcpSocket::readyRead, this, [this] { replies += socket.readAll(); });
    // Binding before connecting fixes the address the receiver sees as the peer's.
    if (!socket.bind(QHostAddress(from)))
        qFatal("cannot bind the scripted sender to %s", qPrintable(from));
    socket.connectToHost(QHostAddress::LocalHost, port);
}

bool ScriptedSender::waitConnected() {
    const bool connected = QTest::qWaitFor(
        [this] { return socket.state() == QAbstractSocket::ConnectedState; }, patience);
    if (connected)
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return connected;
}

bool ScriptedSender::request(const QString &senderName, const QList<FileEntry> &files) {
    if (!waitConnected())
        return false;
    send(buildTransferHeader(senderName, files));
    return true;
}

void ScriptedSender::send(const QByteArray &bytes) {
    socket.write(bytes);
    socket.flush();
}

bool ScriptedSender::streamZeros(qint64 total) {
    const QByteArray chunk(256 * 1024, 0);
    for (qint64 sent = 0; sent < total;) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
        // Waits for the socket to drain above 1 MiB, so at most 1.25 MiB is queued with chunks of
        // 256 KiB. The wait runs the event loop, which does the writing, and its one-second limit
        // lets the loop notice a lost connection.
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

ScriptedReceiver::ScriptedReceiver() {
    if (!server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen for the scripted receiver");
    connect(&server, &QTcpServer::newConnection, this, [this] {
        socket = server.nextPendingConnection();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &ScriptedReceiver::onData);
        connect(socket, &QTcpSocket::disconnected, this, [this] { ended = true; });
    });
}

void ScriptedReceiver::onData() {
    if (header && holdData)
        return;
    received += socket->readAll();
    if (!header) {
        header = tryParseHeader(received);
        if (!header)
            return;
        answer(onHeader, closeOnHeader);
        if (holdData) {
            // Qt now buffers at most one byte, so the rest stays in the system's buffers until
            // they fill and the sender is held up.
            socket->setReadBufferSize(1);
            return;
        }
    }
    qint64 announced = 0;
    for (const FileEntry &file : header->files)
        announced += file.size;
    // Answered once only. If the files announce 0 bytes in total, this follows the header's answer
    // directly.
    if (!m_allDataAnswered && dataBytes() >= announced) {
        m_allDataAnswered = true;
        answer(onAllData, closeOnAllData);
    }
}

void ScriptedReceiver::resume() {
    holdData = false;
    socket->setReadBufferSize(0);
    // Called by hand, since bytes that have already arrived may bring no further readyRead.
    onData();
}

void ScriptedReceiver::answer(const QByteArray &bytes, bool close) {
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(bytes);
    socket->flush();
    // Closes only after the bytes just written have gone out.
    if (close)
        socket->disconnectFromHost();
}

} // namespace wendrift::test
