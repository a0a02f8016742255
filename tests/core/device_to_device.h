#pragma once

// Sends between two real devices on loopback, whatever path the data takes on each side:
// the files a test sends and a byte-for-byte comparison of what arrived.

#include "receiver_test.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace wendrift::test {

// A file of `size` bytes with no data written but a few marked bytes (at the start, at
// the 2 GiB and 4 GiB marks it reaches past, at the end): large files cost no disk.
inline QString writeSparseFile(const QString &path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    for (const qint64 at : {qint64(0), qint64(1) << 31, qint64(1) << 32, size - 1}) {
        if (at >= 0 && at < size && (!file.seek(at) || file.write("M", 1) != 1))
            return {};
    }
    return path;
}

// Whether two files hold the same bytes, read a piece at a time into the same two buffers.
inline bool sameContent(const QString &a, const QString &b) {
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    constexpr qint64 piece = 1 << 20;
    std::vector<char> one(piece), other(piece);
    for (qint64 left = first.size(); left > 0;) {
        const qint64 n = std::min(left, piece);
        if (first.read(one.data(), n) != n || second.read(other.data(), n) != n ||
            std::memcmp(one.data(), other.data(), size_t(n)) != 0)
            return false;
        left -= n;
    }
    return true;
}

// Sends the files from a second device to the receiver, which accepts; answers the sender's
// records once both sides have ended.
class DeviceToDevice : public ReceiverTest {
protected:
    QList<TransferItemPtr> sendAccepted(const QList<FileSource> &files) {
        Device sender(m_root.filePath(QStringLiteral("a")));
        QCoro::waitFor(sender.transfers.initialize(sender.self(QStringLiteral("Alice"))));
        auto accepting =
            connect(&m_receiver->transfers, &FileTransferService::incomingRequest, this,
                    [](const IncomingRequestPtr &request) { request->accept(); });
        QList<TransferItemPtr> sent;
        QCoro::waitFor(sender.transfers.sendFiles(
            files, [&](const QList<TransferItemPtr> &items) { sent = items; },
            m_receiver->self(QStringLiteral("Bob"))));
        disconnect(accepting);
        // The callers read both sides' records, which tell whether the receive ended.
        [[maybe_unused]] const bool ended = QTest::qWaitFor(
            [&] { return !m_requests.isEmpty() && m_requests.last()->isFinished(); }, patience);
        return sent;
    }
};

} // namespace wendrift::test
