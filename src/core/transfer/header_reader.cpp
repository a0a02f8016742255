/*
 * Gathers socket bytes until they parse as a complete header, then returns it with any surplus.
 * Each round parses first, then reads what has arrived, and waits only when nothing is there. A
 * full buffer, a closed connection or a passed deadline throws.
 */
#include "transfer/header_reader.h"

#include "support/errors.h"
#include "support/sockets.h"
#include "transfer/wire_format.h"

#include <QTcpSocket>

#include <chrono>

namespace wendrift {

QCoro::Task<HeaderReadResult> readTransferHeader(QTcpSocket *connection, Config config) {
    // Set once, so each wait gets only the time that remains.
    const auto deadline = std::chrono::steady_clock::now() + config.timings.headerTimeout;
    HeaderParser parser(config.limits);
    QByteArray buffer;
    while (true) {
        if (const std::optional<ParsedHeader> header = parser.parse(buffer))
            co_return HeaderReadResult{header->files, header->senderName,
                                       buffer.mid(header->length)};
        // Comes after the parse, so a header that exactly fills the limit is still tried.
        if (buffer.size() >= config.limits.maxHeaderBytes)
            throw MalformedHeaderError("header is over the size limit");
        // Comes before the state check, so bytes that arrived ahead of a close still count.
        if (connection->bytesAvailable() > 0) {
            buffer.append(connection->read(std::min(connection->bytesAvailable(),
                                                    config.limits.maxHeaderBytes - buffer.size())));
            continue;
        }
        if (connection->state() != QAbstractSocket::ConnectedState)
            throw TransferError("Connection closed before the header was complete");
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0)
            throw TransferError("Timed out waiting for the transfer header");
        co_await waitForSocketActivity(connection, remaining);
    }
}

} // namespace wendrift
