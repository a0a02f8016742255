/*
 * Gives transfer tests both sides of an exchange: bytes to put on a socket by hand, and sources, a
 * target and a running send for the real service. Headers are assembled from raw bytes so that
 * invalid ones can be written too, while progress packets go through the production builder. The
 * remaining helpers reduce received packets and transfer items to lists that are easy to compare.
 */
#pragma once

// The transfer protocol's bytes written by hand, and the records and sends the tests look at.

#include "chunk_list.h"
#include "files/file_source.h"
#include "support/files.h"
#include "support/loopback.h"
#include "support/scripted_peers.h"
#include "transfer/file_transfer_service.h"
#include "transfer/send_exchange.h"
#include "transfer/transfer_item.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <memory>

namespace wendrift::test {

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
    // Nothing is checked or converted here: lengths are taken from the raw bytes, and a size may
    // be negative.
    QByteArray out = u32(quint32(sender.size())) + sender + u32(quint32(files.size()));
    for (const auto &[name, size] : files)
        out += u32(quint32(name.size())) + name + i64(size);
    return out;
}

inline QByteArray packet(quint32 index, qint64 bytes, PacketStatus status) {
    return buildTransferProgressPacket(index, bytes, status);
}

// Keeps the order of arrival, so the result can also show in which order files were confirmed.
inline QList<Packet> withStatus(const QList<Packet> &packets, PacketStatus status) {
    QList<Packet> matching;
    for (const Packet &p : packets) {
        if (p.status == status)
            matching.append(p);
    }
    return matching;
}

inline QStringList statusNames(const QList<TransferItemPtr> &items) {
    QStringList names;
    for (const TransferItemPtr &item : items)
        names.append(toString(item->status));
    return names;
}

inline FileSource streamedFile(const QString &name, qint64 announced,
                               const QList<QByteArray> &chunks) {
    // The announced size is independent of the chunks, so a source can deliver more or less than
    // it promised. The chunks are captured by value, and each call of the opener makes a fresh
    // list.
    return FileSource{name, announced, std::nullopt,
                      [chunks] { return std::make_unique<ChunkList>(chunks); }};
}

// Starts a send and answers a flag that turns true once it has ended in any way.
inline std::shared_ptr<bool> startSend(FileTransferService &service, const QList<FileSource> &files,
                                       const DeviceInfo &target, QList<TransferItemPtr> &created,
                                       QObject *context) {
    // The flag is shared with the completion callback, so it stays valid after this function
    // returns. The created list is only referenced and must outlive the send.
    auto ended = std::make_shared<bool>(false);
    QCoro::connect(
        service.sendFiles(
            files, [&created](const QList<TransferItemPtr> &items) { created = items; }, target),
        context, [ended] { *ended = true; });
    return ended;
}

inline DeviceInfo loopbackPeer(quint16 port, const QString &name = QStringLiteral("Receiver")) {
    // The id equals the name, so peers that must count as different devices need different names.
    return DeviceInfo{.id = name,
                      .name = name,
                      .ip = QStringLiteral("127.0.0.1"),
                      .port = port,
                      .lastSeen = {},
                      .isReceiving = true,
                      .platform = QStringLiteral("linux")};
}

} // namespace wendrift::test
