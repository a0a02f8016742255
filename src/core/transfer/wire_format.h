#pragma once

#include "config/config.h"
#include "support/errors.h"
#include "transfer/incoming_request.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace wendrift {

// The bytes on the wire: the header a sender opens with, and the 14-byte progress packets a
// receiver answers with (a marker, the file's index, a byte count and a status).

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

inline std::optional<ParsedHeader> tryParseHeader(const QByteArray &buffer,
                                                  const Limits &limits = {}) {
    return HeaderParser(limits).parse(buffer);
}

struct ProgressPacket {
    quint32 fileIndex = 0;
    qint64 bytes = 0;
    quint8 status = 0;
};

// The packet that starts at `at`; nothing when no whole packet starts there.
std::optional<ProgressPacket> readProgressPacket(const QByteArray &buffer, qint64 at);

} // namespace wendrift
