#pragma once

#include "config/config.h"
#include "transfer/incoming_request.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

class QTcpSocket;

namespace wendrift {

struct HeaderReadResult {
    QList<FileEntry> files;
    QString senderName;
    QByteArray leftover; // bytes that arrived after the header
};

// Reads the header from a fresh connection and leaves the rest unread, so the kernel
// holds back the sender until we resume. Throws TransferError on time-out, on a closed
// connection and on a malformed header.
QCoro::Task<HeaderReadResult> readTransferHeader(QTcpSocket *connection, Config config);

} // namespace wendrift
