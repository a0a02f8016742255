#pragma once

#include "config/config.h"
#include "files/file_source.h"
#include "support/cancel_token.h"
#include "support/errors.h"
#include "transfer/wire_format.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QTcpSocket;

namespace wendrift {

// How the receiver's side of an exchange ended, as the sender sees it.
enum class ExchangeEnd {
    confirmed,      // every file was confirmed
    receiverFailed, // the receiver sent a failure packet
    disconnected,   // the connection closed before every file was confirmed
    socketError,    // the connection failed; the failure says how
};

// What the sender keeps while waiting for the receiver's replies.
struct SenderReplies {
    std::optional<bool> decision;
    bool decisionSeen = false;
    QSet<quint32> confirmed;
    QByteArray buffer;
    // Set once, by the first end seen.
    std::optional<ExchangeEnd> end;
    std::optional<TransferError> socketFailure;

    void finish(ExchangeEnd how, std::optional<TransferError> failure = std::nullopt) {
        if (end)
            return;
        end = how;
        socketFailure = std::move(failure);
    }
};

using ProgressCallback = std::function<void(quint32 fileIndex, qint64 bytes, bool complete)>;

// Consumes whole 14-byte packets from the reply buffer, skipping stray bytes.
void processProgressBuffer(SenderReplies &replies, int fileCount,
                           const ProgressCallback &onProgress);

struct SendCallbacks {
    // The exchange ends as soon as it is cancelled.
    CancelTokenPtr token;
    std::function<void()> onAccepted;
    std::function<void(int fileIndex)> onFileStart;
    ProgressCallback onProgress;
};

// The sender's whole conversation on a connected socket: header, decision, file data and
// confirmations. Throws on any failure; never closes the connection.
QCoro::Task<> writeTransferHeader(QList<FileSource> files, SendCallbacks callbacks,
                                  QString senderName, QTcpSocket *connection, Config config);

} // namespace wendrift
