/*
 * Writes and reads the bytes two peers exchange: the sender's header and the receiver's progress
 * packets, with integers big-endian and each string preceded by its UTF-8 byte length. The parser
 * keeps its position, sender name, file count, files and running size total between calls, and
 * advances only past complete pieces. A short buffer yields nothing and can be retried once it has
 * grown, while a broken rule throws.
 */
#include "transfer/wire_format.h"

#include <QStringDecoder>
#include <QtEndian>

#include <limits>

namespace wendrift {

namespace {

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

// Does no bounds check: callers compare the buffer size with the field's end first.
quint32 readU32(const QByteArray &buffer, qint64 at) {
    return qFromBigEndian<quint32>(buffer.constData() + at);
}

qint64 readI64(const QByteArray &buffer, qint64 at) {
    return qFromBigEndian<qint64>(buffer.constData() + at);
}

QString decodeStrict(const QByteArray &buffer, qint64 at, qint64 length, const char *what) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. The BOM flag keeps a leading U+FEFF in the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // Decoding happens during this conversion to QString, so hasError() means something only
    // afterwards.
    QString text = decoder.decode(QByteArrayView(buffer.constData() + at, length));
    if (decoder.hasError())
        throw MalformedHeaderError(std::string(what) + " is not valid UTF-8");
    return text;
}

} // namespace

// Sender "Ann" with one file "a.txt" gives 4 + 3 + 4 bytes, then 4 + 5 + 8 for the entry: 28 in
// all.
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

// Offsets count from the header's first byte, so the caller must keep that byte at index 0 and
// only append between calls.
std::optional<ParsedHeader> HeaderParser::parse(const QByteArray &buffer) {
    const qint64 size = buffer.size();
    if (!m_senderName) {
        if (size < 4)
            return std::nullopt;
        const quint32 nameLength = readU32(buffer, 0);
        // Checked before waiting for the name, so an oversized length fails at once instead of
        // making the buffer grow.
        if (nameLength > m_limits.maxSenderNameBytes)
            throw MalformedHeaderError("sender name of " + std::to_string(nameLength) +
                                       " bytes is over the limit");
        // The 8 covers both the length field and the file count, so name and count are taken
        // together.
        if (size < qint64(nameLength) + 8)
            return std::nullopt;
        m_senderName = decodeStrict(buffer, 4, nameLength, "sender name");
        m_fileCount = readU32(buffer, 4 + nameLength);
        if (*m_fileCount > m_limits.maxFileCount)
            throw MalformedHeaderError(std::to_string(*m_fileCount) + " files are over the limit");
        m_position = qint64(nameLength) + 8;
    }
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
        // Subtracting from the maximum avoids the overflow that adding first could cause.
        if (fileSize > std::numeric_limits<qint64>::max() - m_totalSize)
            throw MalformedHeaderError("announced sizes add up past the largest size");
        m_totalSize += fileSize;
        m_files.append({name, fileSize});
        // Moved only after the entry is stored, so an incomplete entry is read again from its
        // start.
        m_position = p + 4 + nameLength + 8;
        if (m_position > m_limits.maxHeaderBytes)
            throw MalformedHeaderError("header is over the size limit");
    }
    return ParsedHeader{m_position, m_files, *m_senderName};
}

std::optional<ProgressPacket> readProgressPacket(const QByteArray &buffer, qint64 at) {
    if (buffer.size() - at < progressPacketSize || buffer.at(at) != progressPacketMarker)
        return std::nullopt;
    // Offsets follow the marker: index at 1, byte count at 5, status at 13. The status stays a raw
    // byte, so values outside PacketStatus get through.
    return ProgressPacket{readU32(buffer, at + 1), readI64(buffer, at + 5),
                          quint8(buffer.at(at + 13))};
}

} // namespace wendrift
