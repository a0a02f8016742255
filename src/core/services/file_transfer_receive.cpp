// The receiving half of the transfer service: one coroutine per accepted connection.

#include "services/discovery_service.h"
#include "services/file_transfer_service.h"
#include "services/settings_service.h"
#include "utils/format.h"
#include "utils/save_folder.h"
#include "utils/sockets.h"
#include "utils/time_slice.h"

#include <QCoroSignal>
#include <QDebug>
#include <QFile>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace wendrift {

namespace {

using Clock = std::chrono::steady_clock;

const QString cancelledText = QStringLiteral("Transfer cancelled.");
const QString senderGoneText = QStringLiteral("Sender disconnected or cancelled.");
const QString unusableNameText = QStringLiteral("The file name cannot be used on this device.");
const QString cannotCreateText =
    QStringLiteral("The file could not be created in the save folder.");

// A received file open for writing; closes itself when dropped.
class OutputFile {
public:
    explicit OutputFile(const QString &path) : m_path(path), m_fd(openForWriting(path)) {}
    ~OutputFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    void write(const char *data, qint64 size) {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw TransferError("Cannot write " + m_path.toStdString() + ": " + std::strerror(errno));
            data += written;
            size -= written;
        }
    }

    void close() {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            throw TransferError("Cannot close " + m_path.toStdString() + ": " + std::strerror(errno));
    }

private:
    QString m_path;
    int m_fd;
};

} // namespace

// Holds one of the waiting places (for a header or the user's answer) while it lives.
class FileTransferService::PendingSlot {
public:
    PendingSlot(FileTransferService &service, QString address, QTcpSocket *connection)
        : m_service(&service), m_address(std::move(address)), m_connection(connection) {
        m_service->m_waiting.append(this);
    }
    ~PendingSlot() { release(); }
    PendingSlot(const PendingSlot &) = delete;
    PendingSlot &operator=(const PendingSlot &) = delete;

    const QString &address() const { return m_address; }

    void release() {
        if (!m_service)
            return;
        m_service->m_waiting.removeOne(this);
        m_service.clear();
    }

    // Gives the place up to a newcomer: the connection is closed, and its receive ends as
    // one whose sender left.
    void evict() {
        release();
        if (m_connection)
            m_connection->abort();
    }

private:
    QPointer<FileTransferService> m_service;
    QString m_address;
    QPointer<QTcpSocket> m_connection;
};

// The files of one accepted request: their records, the file being written, and what
// the sender has been told.
class FileTransferService::Receive {
public:
    Receive(FileTransferService &service, QTcpSocket *connection, CancelTokenPtr token)
        : m_service(service), m_connection(connection), m_token(std::move(token)) {}

    // One record and one empty file per announced file, in announced order. A file that
    // cannot be made (an unusable name, no rights) gets a failed record without a path;
    // the first such failure is answered, for the caller to fail the receive with once
    // every record exists. Files are made in time slices so that a request of many files
    // never holds the event loop; after a cancel the remaining records get no file.
    QCoro::Task<std::optional<TransferError>> createFiles(HeaderReadResult header, QString peerIp,
                                                          QPointer<FileTransferService> alive) {
        SaveFolder folder(m_service.m_settings.effectiveSaveDirectory());
        std::optional<TransferError> failure;
        TimeSlice slice;
        m_items.reserve(header.files.size());
        for (const FileEntry &file : std::as_const(header.files)) {
            if (slice.due()) {
                co_await slice.yield();
                if (!alive) {
                    abandon();
                    co_return failure;
                }
            }
            std::optional<QString> path;
            std::optional<QString> error;
            if (!m_token->cancelled()) {
                try {
                    path = folder.resolveConflict(file.name);
                } catch (const TransferError &cannotCreate) {
                    error = isUsableFileName(file.name) ? cannotCreateText : unusableNameText;
                    if (!failure)
                        failure = cannotCreate;
                }
            }
            const bool first = m_items.isEmpty();
            auto item = std::make_shared<TransferItem>(TransferItem::Fields{
                .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                .fileName = file.name,
                .fileSize = file.size,
                .direction = TransferDirection::receiving,
                .peerName = header.senderName,
                .peerIp = peerIp,
                .status = error   ? TransferStatus::failed
                          : first ? TransferStatus::inProgress
                                  : TransferStatus::pending,
                .savePath = path,
                .errorMessage = error,
            });
            if (first)
                item->resetSpeedTracker();
            m_items.append(item);
            m_acknowledged.append({0, std::nullopt});
        }
        // The newest record stands first: within the request, the last file.
        m_service.insertFront(records());
        co_return failure;
    }

    // The records, newest first as the transfer list holds them.
    QList<TransferItemPtr> records() const { return {m_items.crbegin(), m_items.crend()}; }

    QStringList ids() const {
        QStringList ids;
        for (const TransferItemPtr &item : m_items)
            ids.append(item->id);
        return ids;
    }

    // Writes the data that follows the header until every file is complete, the
    // connection ends, the sender stalls, or the user cancels. Each turn of the loop does
    // one small step, and the loop yields when its time slice is spent.
    QCoro::Task<> readFiles(QByteArray chunk, QPointer<FileTransferService> alive) {
        const milliseconds stallLimit = m_service.m_config.timings.stallLimit;
        TimeSlice slice;
        qint64 consumed = 0;
        Clock::time_point lastData = Clock::now();
        while (m_current < m_items.size()) {
            if (m_token->cancelled())
                co_return;
            if (slice.due()) {
                co_await slice.yield();
                if (!alive)
                    co_return;
                continue;
            }
            // A current file of size 0 has all its data already.
            if (m_items[m_current]->fileSize == 0) {
                completeCurrentFile();
                continue;
            }
            if (consumed < chunk.size()) {
                consumed += consume(chunk, consumed);
                continue;
            }
            if (m_connection->bytesAvailable() > 0) {
                // Taking everything buffered hands over Qt's buffer without a copy.
                chunk = m_connection->read(m_connection->bytesAvailable());
                consumed = 0;
                lastData = Clock::now();
                continue;
            }
            if (m_connection->state() != QAbstractSocket::ConnectedState) {
                if (m_connection->error() != QAbstractSocket::RemoteHostClosedError &&
                    m_connection->error() != QAbstractSocket::UnknownSocketError)
                    throw TransferError(m_connection->errorString().toStdString());
                co_return;
            }
            const auto quiet = std::chrono::duration_cast<milliseconds>(Clock::now() - lastData);
            if (quiet >= stallLimit)
                throw TransferError("Timed out: no data from the sender for " +
                                    std::to_string(stallLimit.count()) + " ms");
            co_await waitForSocketActivity(m_connection, stallLimit - quiet);
            if (!alive)
                co_return;
        }
    }

    // The connection ended early or the user cancelled: unfinished files go.
    void abandon() {
        for (const TransferItemPtr &item : std::as_const(m_items)) {
            if (!item->isActive())
                continue;
            markUnfinished(*item);
            if (item->savePath)
                QFile::remove(*item->savePath);
        }
        m_output.reset();
    }

    // A failure on our side: unfinished files go, and the sender hears of each.
    void fail() {
        for (int i = 0; i < m_items.size(); ++i) {
            TransferItem &item = *m_items[i];
            if (item.status == TransferStatus::completed)
                continue;
            if (item.isActive()) // a file that could not be made keeps its own reason
                markUnfinished(item);
            if (item.savePath && QFile::exists(*item.savePath)) {
                QFile file(*item.savePath);
                if (file.remove())
                    qInfo().noquote() << "[FileTransfer] Deleted partial file:" << *item.savePath;
                else
                    qWarning().noquote() << "[FileTransfer] Could not delete partial file:" << file.errorString();
            }
            if (!m_token->cancelled() && m_connection->state() == QAbstractSocket::ConnectedState)
                m_connection->write(buildTransferProgressPacket(quint32(i), item.bytesTransferred,
                                                                PacketStatus::receiverFailed));
        }
        if (m_connection->state() == QAbstractSocket::ConnectedState)
            m_connection->flush();
        m_output.reset();
    }

private:
    struct Acknowledged {
        qint64 bytes;
        std::optional<Clock::time_point> at; // nothing until the first packet
    };

    void markUnfinished(TransferItem &item) const {
        if (m_token->cancelled()) {
            item.status = TransferStatus::cancelled;
            item.errorMessage = cancelledText;
        } else {
            item.status = TransferStatus::failed;
            item.errorMessage = senderGoneText;
        }
    }

    // Writes what the chunk holds of the current file, from the offset on; answers how much.
    qint64 consume(const QByteArray &chunk, qint64 offset) {
        TransferItem &item = *m_items[m_current];
        if (!m_output)
            m_output = std::make_unique<OutputFile>(*item.savePath);
        const qint64 n = std::min(chunk.size() - offset, item.fileSize - m_received);
        m_output->write(chunk.constData() + offset, n);
        item.bytesTransferred += n;
        acknowledgeProgress(item);
        m_service.notifyRateLimited();
        m_received += n;
        if (m_received == item.fileSize)
            completeCurrentFile();
        return n;
    }

    void acknowledgeProgress(const TransferItem &item) {
        Acknowledged &ack = m_acknowledged[m_current];
        const Clock::time_point now = Clock::now();
        if (ack.at && item.bytesTransferred - ack.bytes < m_service.m_config.limits.progressPacketBytes &&
            now - *ack.at < m_service.m_config.timings.progressPacketInterval)
            return;
        m_connection->write(
            buildTransferProgressPacket(quint32(m_current), item.bytesTransferred, PacketStatus::progress));
        ack = {item.bytesTransferred, now};
    }

    void completeCurrentFile() {
        TransferItem &item = *m_items[m_current];
        if (m_output) {
            m_output->close();
            m_output.reset();
        }
        item.markCompleted();
        m_connection->write(
            buildTransferProgressPacket(quint32(m_current), item.fileSize, PacketStatus::fileComplete));
        m_connection->flush();
        ++m_current;
        m_received = 0;
        if (m_current < m_items.size()) {
            m_items[m_current]->status = TransferStatus::inProgress;
            m_items[m_current]->resetSpeedTracker();
        }
        m_service.notifyRateLimited();
    }

    FileTransferService &m_service;
    QTcpSocket *m_connection;
    CancelTokenPtr m_token;
    QList<TransferItemPtr> m_items;
    QList<Acknowledged> m_acknowledged;
    std::unique_ptr<OutputFile> m_output;
    qsizetype m_current = 0;
    qint64 m_received = 0;
};

void FileTransferService::handleIncomingConnection(QTcpSocket *connection, const QString &peerIp) {
    if (!takeWaitingPlace(peerIp)) {
        if (m_waitingLog.allow())
            qWarning().noquote() << "[FileTransfer] Too many waiting connections; refusing" << peerIp;
        connection->abort();
        connection->deleteLater();
        return;
    }
    // Bounded, so a sender we have not read from yet is held back by TCP itself.
    connection->setReadBufferSize(m_config.limits.receiveBufferBytes);
    m_connections.append(connection);
    receive(connection, peerIp);
}

bool FileTransferService::takeWaitingPlace(const QString &peerIp) {
    QHash<QString, int> held;
    for (const PendingSlot *slot : std::as_const(m_waiting))
        ++held[slot->address()];
    if (held.value(peerIp) >= m_config.limits.maxPendingPerAddress)
        return false;
    if (m_waiting.size() < m_config.limits.maxPendingConnections)
        return true;
    // At the cap, a newcomer holding fewer places than the address holding the most takes
    // the oldest place of that address, so that a few busy addresses cannot shut out the
    // others for as long as they keep reconnecting.
    const int most = *std::max_element(held.cbegin(), held.cend());
    if (held.value(peerIp) >= most)
        return false;
    PendingSlot *oldest = *std::find_if(m_waiting.cbegin(), m_waiting.cend(), [&](const PendingSlot *slot) {
        return held.value(slot->address()) == most;
    });
    if (m_waitingLog.allow())
        qWarning().noquote() << "[FileTransfer] Too many waiting connections; closing the oldest from"
                             << oldest->address();
    oldest->evict();
    return true;
}

QCoro::Task<> FileTransferService::receive(QTcpSocket *connection, QString peerIp) {
    QPointer<FileTransferService> alive(this);
    // If we are destroyed mid-transfer the connection is no one's to close but ours.
    const auto dropIfOrphaned = qScopeGuard([&] {
        if (!alive)
            connection->deleteLater();
    });
    auto token = std::make_shared<CancelToken>();
    auto pending = std::make_unique<PendingSlot>(*this, peerIp, connection);
    Receive files(*this, connection, token);
    IncomingRequestPtr request;
    bool failed = false;
    try {
        const HeaderReadResult header = co_await readTransferHeader(connection, m_config);
        if (!alive)
            co_return;

        request = std::make_shared<IncomingRequest>(header.senderName, header.files, peerIp);
        // Nobody is left to answer once the sender has gone.
        connect(connection, &QTcpSocket::disconnected, request.get(), &IncomingRequest::markGone);
        if (connection->state() != QAbstractSocket::ConnectedState)
            request->markGone();
        emit incomingRequest(request);
        while (!request->decision())
            co_await qCoro(request.get(), &IncomingRequest::decided);
        if (!alive)
            co_return;
        disconnect(connection, nullptr, request.get(), nullptr);
        pending.reset();

        if (!*request->decision()) {
            if (request->isGone())
                qInfo().noquote() << "[FileTransfer] Request from" << replaceControlCharacters(header.senderName)
                                  << "ended: the sender left before an answer";
            connection->write(QByteArray(1, 0));
            connection->flush();
        } else {
            m_receiveToken = token;
            m_receiveSocket = connection;
            connection->write(QByteArray(1, 1));
            connection->flush();
            const std::optional<TransferError> notCreated =
                co_await files.createFiles(header, peerIp, alive);
            if (!alive)
                co_return;
            emit changed();
            const QStringList ids = files.ids();
            request->reportTransferIds(ids);
            // A file that could not be made fails the receive as a failed write does.
            if (notCreated)
                throw *notCreated;
            m_runningReceives.append({ids, token, connection});
            co_await files.readFiles(header.leftover, alive);
            if (!alive)
                co_return;
            files.abandon();
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "[FileTransfer] Receive error:"
                             << replaceControlCharacters(QString::fromUtf8(error.what()));
        failed = true;
    }
    if (!alive)
        co_return;
    if (failed)
        files.fail();

    if (m_receiveToken == token) {
        m_receiveToken.reset();
        m_receiveSocket.clear();
    }
    m_runningReceives.removeIf([&](const RunningReceive &running) { return running.token == token; });
    m_connections.removeAll(connection);
    closeWhenWritten(connection);
    emit changed();
    persistHistory(files.records());
    m_discovery.announceSelf();
    if (request)
        request->markFinished();
}

void FileTransferService::cancelReceive(const QStringList &transferIds) {
    // Aborting a connection can end its receive at once, which changes the list.
    const QList<RunningReceive> runningNow = m_runningReceives;
    for (const RunningReceive &running : runningNow) {
        const bool holds = std::any_of(transferIds.begin(), transferIds.end(),
                                       [&](const QString &id) { return running.transferIds.contains(id); });
        if (!holds)
            continue;
        running.token->cancel();
        if (running.connection)
            running.connection->abort();
    }
    emit changed();
}

void FileTransferService::cancelCurrentReceive() {
    if (m_receiveToken)
        m_receiveToken->cancel();
    if (m_receiveSocket)
        m_receiveSocket->abort();
    m_receiveSocket.clear();
    emit changed();
}

} // namespace wendrift
