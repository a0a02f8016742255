// The sending half of the transfer service.

#include "platform/pickers.h"
#include "support/logging.h"
#include "support/sockets.h"
#include "transfer/file_transfer_service.h"

#include <QDebug>
#include <QHostAddress>
#include <QUuid>

namespace wendrift {

namespace {

// Replies are a byte and 14-byte packets; nothing a receiver sends needs more buffering.
constexpr qint64 replyBufferBytes = 64 * 1024;

// Connects to the receiver; throws when it cannot.
QCoro::Task<> connectTo(QTcpSocket *connection, const DeviceInfo &target, milliseconds timeout) {
    const bool connected =
        co_await connectWithin(connection, QHostAddress(target.ip), quint16(target.port), timeout);
    // The socket's error is read only after a failed attempt, since success returns here.
    if (connected)
        co_return;
    switch (connection->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        throw TransferError("Connection refused", TransferError::Kind::unavailable);
    // UnknownSocketError is also what a socket reports when it has raised no error, so an attempt
    // that failed without one counts as timed out.
    case QAbstractSocket::UnknownSocketError:
    case QAbstractSocket::SocketTimeoutError:
        throw TransferError("Connection attempt timed out", TransferError::Kind::timedOut);
    default:
        throw TransferError(connection->errorString().toStdString());
    }
}

// Makes every record final: a cancel cancels and a failure fails what the receiver has
// not confirmed; a success completes the rest.
void settleSendRecords(const QList<TransferItemPtr> &items, bool cancelled,
                       const std::optional<TransferError> &failure) {
    // The cancel is tested first because runSend reports it as no failure at all; without this
    // order a cancelled send would reach the last branch and its open records would be completed.
    if (cancelled) {
        for (const TransferItemPtr &item : items) {
            // Files already confirmed stay completed: with three files and a cancel during the
            // second, the records end as completed, cancelled, cancelled.
            if (item->status != TransferStatus::completed)
                item->status = TransferStatus::cancelled;
        }
    } else if (failure) {
        // The records get a text chosen by kind, while the detail in what() goes only to the log.
        const QString message = FileTransferService::friendlyError(failure->kind);
        for (const TransferItemPtr &item : items) {
            if (item->status != TransferStatus::completed) {
                item->status = TransferStatus::failed;
                item->errorMessage = message;
            }
        }
        qCWarning(lcTransfer).noquote()
            << "[FileTransfer] Send error:" << QString::fromUtf8(failure->what());
    } else {
        for (const TransferItemPtr &item : items) {
            if (item->isActive())
                item->markCompleted();
        }
    }
}

} // namespace

// The parameters are taken by value so that they live in the coroutine frame: runSend holds
// references to them across its waits.
QCoro::Task<>
FileTransferService::sendFiles(QList<FileSource> files,
                               std::function<void(const QList<TransferItemPtr> &)> onItemsCreated,
                               DeviceInfo target) {
    auto *connection = new QTcpSocket();
    connection->setReadBufferSize(replyBufferBytes);
    Exchange exchange(*this, TransferDirection::sending, connection);
    const QList<TransferItemPtr> items = createSendRecords(files, target);
    if (onItemsCreated)
        onItemsCreated(items);

    const std::optional<TransferError> failure = co_await runSend(files, items, target, exchange);
    // The token is read after runSend has returned, so a cancel that came during any of its waits
    // is seen. Settling comes before finishExchange, which is handed the records as final.
    settleSendRecords(items, exchange.token->cancelled(), failure);
    if (m_filePicker)
        m_filePicker->clearTemporaryFiles();
    finishExchange(exchange, items);
}

// Makes one record per file in the order of the files, so index i in the progress callbacks means
// the same file in both lists. A file listed twice gets two records with different ids.
QList<TransferItemPtr> FileTransferService::createSendRecords(const QList<FileSource> &files,
                                                              const DeviceInfo &target) {
    // One start for the whole send: the history, sorted by start time, keeps its files in order.
    const QDateTime startTime = QDateTime::currentDateTime();
    QList<TransferItemPtr> items;
    for (const FileSource &file : files) {
        items.append(std::make_shared<TransferItem>(TransferItem::Fields{
            .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .fileName = file.name,
            .fileSize = file.size,
            .direction = TransferDirection::sending,
            .peerName = target.name,
            .peerIp = target.ip,
            .startTime = startTime,
        }));
    }
    insertFront(items);
    emit changed();
    return items;
}

// The callbacks copy the list of record pointers and the token, so these stay valid however long
// the callbacks are kept. The service itself is held by a plain pointer and must outlive them.
SendCallbacks FileTransferService::progressCallbacks(const QList<TransferItemPtr> &items,
                                                     const CancelTokenPtr &token) {
    return SendCallbacks{
        .isCancelled = [token] { return token->cancelled(); },
        .onAccepted = [] {},
        .onFileStart =
            [this, items](int i) {
                // Only a pending record is started, so a repeated start neither resets the speed
                // tracker nor reopens a finished file.
                if (i >= 0 && i < items.size() && items[i]->status == TransferStatus::pending) {
                    items[i]->status = TransferStatus::inProgress;
                    items[i]->resetSpeedTracker();
                }
                notifyRateLimited();
            },
        .onProgress =
            [this, items](quint32 i, qint64 bytes, bool complete) {
                // Compared unsigned, before the cast to int: with 3 files, index 3 is dropped, and
                // so is 4294967295, which would become -1 after the cast.
                if (i >= quint32(items.size()))
                    return;
                TransferItem &item = *items[int(i)];
                if (item.status == TransferStatus::pending) {
                    item.status = TransferStatus::inProgress;
                    item.resetSpeedTracker();
                }
                // Keeps the count within the file: for a size of 1000, a report of 1200 gives 1000
                // and one of -5 gives 0.
                item.bytesTransferred = std::clamp<qint64>(bytes, 0, item.fileSize);
                // Completion follows the flag and not the byte count, so an empty file can
                // complete too.
                if (complete)
                    item.markCompleted();
                notifyRateLimited();
            },
    };
}

// Turns errors into a return value, so that sendFiles goes on to settle and finish. An empty
// result means success or a cancel; the token tells them apart.
QCoro::Task<std::optional<TransferError>>
FileTransferService::runSend(const QList<FileSource> &files, const QList<TransferItemPtr> &items,
                             const DeviceInfo &target, const Exchange &exchange) {
    std::optional<TransferError> failure;
    try {
        // A cancel made from onItemsCreated ends the send before any connection is tried.
        if (exchange.token->cancelled())
            throw CancelledException();
        co_await connectTo(exchange.connection, target, m_config.timings.connectTimeout);
        // Asked again because the user may have cancelled while the connection was being made.
        if (exchange.token->cancelled())
            throw CancelledException();
        const QString senderName = m_selfInfo ? m_selfInfo->name : QStringLiteral("Unknown");
        co_await writeTransferHeader(files, progressCallbacks(items, exchange.token), senderName,
                                     exchange.connection, m_config);
    } catch (const CancelledException &) {
    } catch (const TransferError &error) {
        failure = error;
    } catch (const std::exception &error) {
        failure = TransferError(error.what());
    }
    co_return failure;
}

// Does not touch the records itself: they turn cancelled when sendFiles settles them.
void FileTransferService::cancelCurrentSend() {
    if (Exchange *send = currentSend())
        send->cancel();
    emit changed();
}

} // namespace wendrift
