/*
 * Makes a record for each file, carries out the send and writes the outcome into the records. The
 * constructor inserts the records, run connects and awaits the exchange, and settle finishes them
 * from the failure that run answered. During the exchange the callbacks change the same shared
 * items in place, finding them by file index, since items and files have the same order. A cancel
 * comes out of run looking like success, so settle must be told of it separately.
 */
#include "transfer/send_session.h"

#include "support/logging.h"
#include "support/sockets.h"
#include "transfer/file_transfer_service.h"
#include "transfer/transfer_records.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUuid>

namespace wendrift {

namespace {

// Connects to the receiver; throws when it cannot.
QCoro::Task<> connectTo(QTcpSocket *connection, const DeviceInfo &target, milliseconds timeout) {
    const bool connected =
        co_await connectWithin(connection, QHostAddress(target.ip), quint16(target.port), timeout);
    if (connected)
        co_return;
    switch (connection->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        throw TransferError("Connection refused", TransferError::Kind::unavailable);
    // A socket that has met no error still reports UnknownSocketError, so a wait that merely ran
    // out is told here as a timeout.
    case QAbstractSocket::UnknownSocketError:
    case QAbstractSocket::SocketTimeoutError:
        throw TransferError("Connection attempt timed out", TransferError::Kind::timedOut);
    default:
        throw TransferError(connection->errorString().toStdString());
    }
}

// Marks a file as moving once its data goes out or the receiver reports on it.
void markStarted(TransferItem &item) {
    // Called for every progress report, so only the first may reset the speed tracker, and a late
    // report cannot turn a completed record back to moving.
    if (item.status != TransferStatus::pending)
        return;
    item.status = TransferStatus::inProgress;
    item.resetSpeedTracker();
}

} // namespace

SendSession::SendSession(TransferRecords &records, const Config &config,
                         const QList<FileSource> &files, const DeviceInfo &target)
    : m_records(records), m_config(config), m_files(files), m_target(target) {
    // One start for the whole send: the history, sorted by start time, keeps its files in order.
    const QDateTime startTime = QDateTime::currentDateTimeUtc();
    for (const FileSource &file : files) {
        m_items.append(std::make_shared<TransferItem>(TransferItem::Fields{
            .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .fileName = file.name,
            .fileSize = file.size,
            .direction = TransferDirection::sending,
            .peerName = target.name,
            .peerIp = target.ip,
            .startTime = startTime,
        }));
    }
    m_records.insertFront(m_items);
}

QCoro::Task<std::optional<TransferError>> SendSession::run(const Exchange &exchange,
                                                           const QString &senderName) {
    std::optional<TransferError> failure;
    try {
        if (exchange.token->cancelled())
            throw CancelledException();
        co_await connectTo(exchange.connection, m_target, m_config.timings.connectTimeout);
        // The cancel may have come while connecting; checking again keeps the header from being
        // sent to the receiver.
        if (exchange.token->cancelled())
            throw CancelledException();
        co_await writeTransferHeader(m_files, progressCallbacks(exchange.token), senderName,
                                     exchange.connection, m_config);
    } catch (const CancelledException &) {
    } catch (const TransferError &error) {
        failure = error;
    } catch (const std::exception &error) {
        // Other exceptions carry no kind, so only their text survives, under TransferError's
        // default kind.
        failure = TransferError(error.what());
    }
    co_return failure;
}

// The callbacks capture this, so the session must outlive the exchange that holds them.
SendCallbacks SendSession::progressCallbacks(const CancelTokenPtr &token) const {
    return SendCallbacks{
        .token = token,
        .onAccepted = [] {},
        .onFileStart =
            [this](int i) {
                if (i >= 0 && i < m_items.size())
                    markStarted(*m_items[i]);
                m_records.notifyRateLimited();
            },
        .onProgress =
            [this](quint32 i, qint64 bytes, bool complete) {
                // The index comes straight from the receiver's packet and may name a file that was
                // never announced.
                if (i >= quint32(m_items.size()))
                    return;
                TransferItem &item = *m_items[int(i)];
                markStarted(item);
                // The count is the receiver's too: 1500 reported for a file of 1000 bytes is kept
                // as 1000.
                item.bytesTransferred = std::clamp<qint64>(bytes, 0, item.fileSize);
                if (complete)
                    item.markCompleted();
                m_records.notifyRateLimited();
            },
    };
}

// Completed records are left alone: if the first of three files was confirmed before a failure, it
// stays completed and the other two become failed. A cancel takes precedence over a failure.
void SendSession::settle(bool cancelled, const std::optional<TransferError> &failure) const {
    if (cancelled) {
        for (const TransferItemPtr &item : m_items) {
            if (item->status != TransferStatus::completed)
                item->status = TransferStatus::cancelled;
        }
    } else if (failure) {
        // The record gets a message chosen by the failure's kind; the detailed text goes only to
        // the log.
        const QString message = FileTransferService::friendlyError(failure->kind);
        for (const TransferItemPtr &item : m_items) {
            if (item->status != TransferStatus::completed) {
                item->status = TransferStatus::failed;
                item->errorMessage = message;
            }
        }
        qCWarning(lcTransfer).noquote()
            << "[FileTransfer] Send error:" << QString::fromUtf8(failure->what());
    } else {
        for (const TransferItemPtr &item : m_items) {
            if (item->isActive())
                item->markCompleted();
        }
    }
}

} // namespace wendrift
