// The sending half of the transfer service.

#include "platform/pickers.h"
#include "services/discovery_service.h"
#include "services/file_transfer_service.h"
#include "utils/sockets.h"

#include <QDebug>
#include <QHostAddress>
#include <QScopeGuard>
#include <QUuid>

namespace wendrift {

namespace {

// Replies are a byte and 14-byte packets; nothing a receiver sends needs more buffering.
constexpr qint64 replyBufferBytes = 64 * 1024;

} // namespace

// Runs one send from new records to stored history. The parameters are taken by value because the
// coroutine goes on after the caller has returned, and failures become record states instead of
// leaving as exceptions.
QCoro::Task<> FileTransferService::sendFiles(QList<FileSource> files,
                                             std::function<void(const QList<TransferItemPtr> &)> onItemsCreated,
                                             DeviceInfo target) {
    // Turns null when the service is destroyed. The waits below may outlast the service, so this
    // is tested after each of them, before a member is touched.
    QPointer<FileTransferService> alive(this);
    auto token = std::make_shared<CancelToken>();
    m_sendToken = token;

    // One start for the whole send: the history, sorted by start time, keeps its files in order.
    const QDateTime startTime = QDateTime::currentDateTime();
    QList<TransferItemPtr> items;
    for (const FileSource &file : std::as_const(files)) {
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
    if (onItemsCreated)
        onItemsCreated(items);

    auto *connection = new QTcpSocket();
    connection->setReadBufferSize(replyBufferBytes);
    m_connections.append(connection);
    // The socket has no parent, so once the service is gone this coroutine has to release it;
    // otherwise it is handed to closeWhenWritten at the end.
    const auto dropIfOrphaned = qScopeGuard([&] {
        if (!alive)
            connection->deleteLater();
    });

    SendCallbacks callbacks{
        .isCancelled = [token] { return token->cancelled(); },
        .onAccepted = [] {},
        .onFileStart =
            [this, alive, items](int i) {
                if (!alive)
                    return;
                if (i >= 0 && i < items.size() && items[i]->status == TransferStatus::pending) {
                    items[i]->status = TransferStatus::inProgress;
                    items[i]->resetSpeedTracker();
                }
                notifyRateLimited();
            },
        .onProgress =
            [this, alive, items](quint32 i, qint64 bytes, bool complete) {
                // The index comes from the receiver unchecked. It is compared unsigned before the
                // cast, since 4294967295 as an int would be -1 and pass an upper bound alone.
                if (!alive || i >= quint32(items.size()))
                    return;
                TransferItem &item = *items[int(i)];
                if (item.status == TransferStatus::pending) {
                    item.status = TransferStatus::inProgress;
                    item.resetSpeedTracker();
                }
                // The receiver's count is limited to the file: 1500 reported for a file of 1000
                // bytes is stored as 1000.
                item.bytesTransferred = std::clamp<qint64>(bytes, 0, item.fileSize);
                if (complete)
                    item.markCompleted();
                notifyRateLimited();
            },
    };

    std::optional<QString> failure;
    bool cancelled = false;
    try {
        // The signal and the callback above may already have led to a cancel, before this send had
        // a socket to abort.
        if (token->cancelled())
            throw CancelledException();
        m_sendSocket = connection;
        const bool connected = co_await connectWithin(
            connection, QHostAddress(target.ip), quint16(target.port), m_config.timings.connectTimeout);
        if (!alive)
            co_return;
        // Asked before the result, because a cancel aborts the socket and would otherwise be
        // reported as a failed connection.
        if (token->cancelled())
            throw CancelledException();
        if (!connected) {
            if (connection->error() == QAbstractSocket::ConnectionRefusedError)
                throw TransferError("Connection refused");
            // Running out of time may leave the socket without an error of its own, which Qt
            // reports as UnknownSocketError.
            if (connection->error() == QAbstractSocket::UnknownSocketError ||
                connection->error() == QAbstractSocket::SocketTimeoutError)
                throw TransferError("Connection attempt timed out");
            throw TransferError(connection->errorString().toStdString());
        }
        const QString senderName = m_selfInfo ? m_selfInfo->name : QStringLiteral("Unknown");
        co_await writeTransferHeader(files, callbacks, senderName, connection, m_config);
        if (!alive)
            co_return;
    } catch (const CancelledException &) {
        cancelled = true;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!alive)
        co_return;

    // The token outranks a caught failure, because aborting the socket can surface first as a lost
    // connection or an unanswered request. Files already completed stay completed.
    if (cancelled || token->cancelled()) {
        for (const TransferItemPtr &item : std::as_const(items)) {
            if (item->status != TransferStatus::completed)
                item->status = TransferStatus::cancelled;
        }
    } else if (failure) {
        const QString message = friendlyError(*failure);
        for (const TransferItemPtr &item : std::as_const(items)) {
            if (item->status != TransferStatus::completed) {
                item->status = TransferStatus::failed;
                item->errorMessage = message;
            }
        }
        qWarning().noquote() << "[FileTransfer] Send error:" << *failure;
    } else {
        for (const TransferItemPtr &item : std::as_const(items)) {
            if (item->isActive())
                item->markCompleted();
        }
    }

    // A newer send may have put its own token and socket here during the waits; clearing them
    // would put it beyond the reach of a cancel.
    if (m_sendToken == token) {
        m_sendToken.reset();
        m_sendSocket.clear();
    }
    m_connections.removeAll(connection);
    closeWhenWritten(connection);
    if (m_filePicker)
        m_filePicker->clearTemporaryFiles();
    emit changed();
    persistHistory(items);
    m_discovery.announceSelf();
}

void FileTransferService::cancelCurrentSend() {
    // The token is set first because aborting emits signals at once, and the waiting coroutine may
    // resume inside that call; it must then find the cancel already recorded.
    if (m_sendToken)
        m_sendToken->cancel();
    if (m_sendSocket)
        m_sendSocket->abort();
    m_sendSocket.clear();
    emit changed();
}

} // namespace wendrift
