// The receiving half of the transfer service: one coroutine per accepted connection.

#include "discovery/discovery_service.h"
#include "settings/settings_service.h"
#include "support/detached.h"
#include "support/file_descriptor.h"
#include "support/format.h"
#include "support/logging.h"
#include "support/sockets.h"
#include "support/time_slice.h"
#include "transfer/data_thread.h"
#include "transfer/file_data_receiver.h"
#include "transfer/file_transfer_service.h"
#include "transfer/save_folder.h"

#include <QDebug>
#include <QUuid>

namespace wendrift {

namespace {

using Clock = std::chrono::steady_clock;

const QString cancelledText = QStringLiteral("Transfer cancelled.");
const QString senderGoneText = QStringLiteral("Sender disconnected or cancelled.");
const QString unusableNameText = QStringLiteral("The file name cannot be used on this device.");
const QString cannotCreateText =
    QStringLiteral("The file could not be created in the save folder.");
const QString noSpaceText = QStringLiteral("Not enough space in the save folder.");
const QString folderGoneText = QStringLiteral("The save folder is no longer available.");

} // namespace

// Holds one of the waiting places (for a header or the user's answer) while it lives.
class FileTransferService::PendingSlot {
public:
    PendingSlot(FileTransferService &service, WaitingPlaces::Place place, QTcpSocket *connection)
        : m_service(&service), m_place(place), m_connection(connection) {
        m_service->m_waiting.insert(place, this);
    }
    ~PendingSlot() { release(); }
    PendingSlot(const PendingSlot &) = delete;
    PendingSlot &operator=(const PendingSlot &) = delete;

    WaitingPlaces::Place place() const { return m_place; }

    // The request is being asked: the place is no longer given up to newcomers.
    void keep() {
        if (m_service)
            m_service->m_places.keep(m_place);
    }

    void release() {
        if (!m_service)
            return;
        m_service->m_waiting.remove(m_place);
        m_service->m_places.release(m_place);
        m_service = nullptr;
    }

    // The place has gone to a newcomer: the connection is closed, and its receive ends as
    // one whose sender left.
    void evict() {
        m_service->m_waiting.remove(m_place);
        m_service = nullptr;
        m_connection->abort();
    }

private:
    FileTransferService *m_service;
    WaitingPlaces::Place m_place;
    QTcpSocket *m_connection;
};

// The files of one accepted request: their records, the file being written, and what
// the sender has been told.
class FileTransferService::Receive {
public:
    Receive(FileTransferService &service, QTcpSocket *connection, CancelTokenPtr token)
        : m_service(service), m_connection(connection), m_token(std::move(token)) {}

    // One record per announced file, in announced order, and the save folder held open for
    // their files. A name no file can have gets a failed record, and so does every file when
    // the folder cannot be opened; the first such failure is answered, for the caller to fail
    // the receive with once every record exists. Records are made in time slices so that a
    // request of many files never holds the event loop.
    QCoro::Task<std::optional<TransferError>> createRecords(const HeaderReadResult &header,
                                                            const QString &peerIp) {
        std::optional<TransferError> failure;
        try {
            m_folder.emplace(m_service.m_settings.effectiveSaveDirectory());
        } catch (const TransferError &cannotOpen) {
            failure = cannotOpen;
        }
        TimeSlice slice;
        m_items.reserve(header.files.size());
        for (const FileEntry &file : std::as_const(header.files)) {
            if (slice.due())
                co_await slice.yield();
            std::optional<QString> error;
            if (!isUsableFileName(file.name)) {
                error = unusableNameText;
                if (!failure)
                    failure =
                        TransferError("Unusable file name \"" + file.name.toStdString() + "\"");
            } else if (!m_folder) {
                error = cannotCreateText;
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
                .errorMessage = error,
            });
            if (first)
                item->resetSpeedTracker();
            m_items.append(item);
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
    // connection ends, the sender stalls, or the user cancels. A data thread writes the
    // files; this follows it into the records.
    QCoro::Task<> readFiles(QByteArray head) {
        const FileDescriptor socket = takeOverSocket(head);
        FileDataReceiver receiver(socket.get(), *m_folder, incomingFiles(), head,
                                  m_service.m_config);
        DataThread data([&receiver](DataThread &thread) { receiver.run(thread); });
        while (!data.finished()) {
            co_await data.nextReport(m_service.m_config.timings.notifyInterval);
            if (m_token->cancelled())
                data.stop();
            follow(receiver);
        }
        follow(receiver);
        giveSocketBack();
        m_packetsSent += receiver.packetsSent();
        send(receiver.unsent());
        if (m_token->cancelled())
            co_return;
        try {
            data.rethrow();
        } catch (const SaveFolderError &error) {
            m_saveFailure =
                error.cause == SaveFolderError::Cause::noSpace ? noSpaceText : folderGoneText;
            throw;
        }
    }

    // The receive is over, however it ended (an unfinished file went with the data thread):
    // while the connection stands the sender hears of each unfinished file. A cancel by the
    // user has dropped the connection already; one because the service is going has not.
    void settle() {
        for (int i = 0; i < m_items.size(); ++i) {
            TransferItem &item = *m_items[i];
            if (item.status == TransferStatus::completed)
                continue;
            if (item.isActive()) // a file that could not be made keeps its own reason
                markUnfinished(item);
            if (m_connection->state() == QAbstractSocket::ConnectedState)
                tellSender(i, item.bytesTransferred, PacketStatus::receiverFailed);
        }
        if (m_connection->state() == QAbstractSocket::ConnectedState)
            m_connection->flush();
        if (m_packetsSent > 0)
            qCInfo(lcTransfer).noquote()
                << "[FileTransfer] Receive ended after" << m_packetsSent << "progress packets";
    }

private:
    void markUnfinished(TransferItem &item) const {
        if (m_token->cancelled()) {
            item.status = TransferStatus::cancelled;
            item.errorMessage = cancelledText;
        } else {
            item.status = TransferStatus::failed;
            item.errorMessage = m_saveFailure.value_or(senderGoneText);
        }
    }

    // Takes what Qt holds of the data and gives the socket to the data thread. Qt reads no
    // further while its buffer holds as much as it may: kept to one byte, with a byte of our
    // own put in, it stays off the socket until giveSocketBack(). Answers a descriptor of
    // its own, or none once the connection has closed.
    FileDescriptor takeOverSocket(QByteArray &head) {
        head.append(m_connection->readAll());
        if (m_connection->state() != QAbstractSocket::ConnectedState)
            return FileDescriptor();
        m_connection->setReadBufferSize(1);
        m_connection->ungetChar(0);
        m_plugged = true;
        return FileDescriptor::duplicate(int(m_connection->socketDescriptor()));
    }

    void giveSocketBack() {
        if (std::exchange(m_plugged, false))
            m_connection->skip(1);
        m_connection->setReadBufferSize(m_service.m_config.limits.receiveBufferBytes);
    }

    QList<IncomingFile> incomingFiles() const {
        QList<IncomingFile> files;
        files.reserve(m_items.size());
        for (const TransferItemPtr &item : m_items)
            files.append({item->fileName, item->fileSize});
        return files;
    }

    // Brings the records up to where the data thread is.
    void follow(const FileDataReceiver &receiver) {
        const FileDataReceiver::Position at = receiver.position();
        for (; m_current < at.completed; ++m_current) {
            m_items[m_current]->savePath = receiver.savedPath(m_current);
            m_items[m_current]->markCompleted();
            if (m_current + 1 < m_items.size()) {
                m_items[m_current + 1]->status = TransferStatus::inProgress;
                m_items[m_current + 1]->resetSpeedTracker();
            }
        }
        if (m_current < m_items.size())
            m_items[m_current]->bytesTransferred = at.bytes;
        m_service.notifyRateLimited();
    }

    void tellSender(qsizetype index, qint64 bytes, PacketStatus status) {
        ++m_packetsSent;
        send(buildTransferProgressPacket(quint32(index), bytes, status));
    }

    // Replies go straight to the socket while Qt queues nothing for it. Qt drops the
    // connection at a failed write, and with it the file data the kernel still holds for us:
    // a sender that has gone must not cost the bytes it sent before it went.
    void send(const QByteArray &bytes) {
        qint64 sent = 0;
        if (m_connection->bytesToWrite() == 0) {
            sent = sendNow(int(m_connection->socketDescriptor()), bytes.constData(), bytes.size());
            if (sent < 0)
                return; // the sender has gone; the read side ends the receive
        }
        if (sent < bytes.size())
            m_connection->write(bytes.mid(sent));
    }

    FileTransferService &m_service;
    QTcpSocket *m_connection;
    CancelTokenPtr m_token;
    QList<TransferItemPtr> m_items;
    std::optional<SaveFolder> m_folder; // from the acceptance on, unless it cannot be opened
    // Why the files could not be saved, where the user can do something about it.
    std::optional<QString> m_saveFailure;
    bool m_plugged = false;
    int m_packetsSent = 0;
    qsizetype m_current = 0;
};

void FileTransferService::handleIncomingConnection(QTcpSocket *connection, const QString &peerIp) {
    const std::optional<WaitingPlaces::Admission> admitted = m_places.take(peerIp);
    if (!admitted) {
        if (m_waitingLog.allow())
            qCWarning(lcTransfer).noquote()
                << "[FileTransfer] Too many waiting connections; refusing" << peerIp;
        connection->abort();
        connection->deleteLater();
        return;
    }
    if (admitted->taken) {
        if (m_waitingLog.allow())
            qCWarning(lcTransfer).noquote()
                << "[FileTransfer] Too many waiting connections; closing the oldest from"
                << admitted->taken->address;
        if (PendingSlot *oldest = m_waiting.value(admitted->taken->place))
            oldest->evict();
    }
    // Bounded, so a sender we have not read from yet is held back by TCP itself.
    connection->setReadBufferSize(m_config.limits.receiveBufferBytes);
    runDetached(receive(connection, peerIp, admitted->place), "receive");
}

QCoro::Task<> FileTransferService::receive(QTcpSocket *connection, QString peerIp,
                                           WaitingPlaces::Place place) {
    Exchange exchange(*this, TransferDirection::receiving, connection);
    auto pending = std::make_unique<PendingSlot>(*this, place, connection);
    Receive files(*this, connection, exchange.token);
    try {
        const HeaderReadResult header = co_await readTransferHeader(connection, m_config);
        pending->keep();
        const bool accepted = !coolingDown(peerIp) && co_await askUser(header, peerIp, exchange);
        pending.reset();
        if (accepted)
            co_await receiveFiles(files, header, exchange);
        else
            decline(exchange);
    } catch (const std::exception &error) {
        qCWarning(lcTransfer).noquote()
            << "[FileTransfer] Receive error:"
            << replaceControlCharacters(QString::fromUtf8(error.what()));
    }
    files.settle();
    finishExchange(exchange, files.records());
    if (exchange.request)
        exchange.request->markFinished();
}

bool FileTransferService::coolingDown(const QString &peerIp) {
    const std::optional<DeclineCooldown::HeldBack> held = m_declined.holdBack(peerIp);
    if (held && held->first)
        qCInfo(lcTransfer).noquote()
            << "[FileTransfer] Declining requests from" << peerIp << "for"
            << std::chrono::duration_cast<std::chrono::seconds>(held->cooldown).count()
            << "s: its last request was declined";
    return held.has_value();
}

QCoro::Task<bool> FileTransferService::askUser(const HeaderReadResult &header,
                                               const QString &peerIp, Exchange &exchange) {
    QTcpSocket *connection = exchange.connection;
    exchange.request = std::make_shared<IncomingRequest>(header.senderName, header.files, peerIp);
    const IncomingRequestPtr request = exchange.request;
    // Nobody is left to answer once the sender has gone.
    connect(connection, &QTcpSocket::disconnected, request.get(), &IncomingRequest::markGone);
    if (connection->state() != QAbstractSocket::ConnectedState)
        request->markGone();
    emit incomingRequest(request);
    while (!request->decision())
        co_await nextEmission(request.get(), &IncomingRequest::decided);
    disconnect(connection, nullptr, request.get(), nullptr);
    if (request->isDeclinedByUser())
        m_declined.declined(peerIp);
    co_return *request->decision();
}

void FileTransferService::decline(const Exchange &exchange) {
    if (exchange.request && exchange.request->isGone())
        qCInfo(lcTransfer).noquote() << "[FileTransfer] Request from"
                                     << replaceControlCharacters(exchange.request->senderName)
                                     << "ended: the sender left before an answer";
    exchange.connection->write(QByteArray(1, 0));
    exchange.connection->flush();
}

QCoro::Task<> FileTransferService::receiveFiles(Receive &files, const HeaderReadResult &header,
                                                Exchange &exchange) {
    exchange.connection->write(QByteArray(1, 1));
    exchange.connection->flush();
    const std::optional<TransferError> notCreated =
        co_await files.createRecords(header, exchange.request->peerIp);
    emit changed();
    exchange.transferIds = files.ids();
    exchange.request->reportTransferIds(exchange.transferIds);
    // A file that could not be made fails the receive as a failed write does.
    if (notCreated)
        throw *notCreated;
    co_await files.readFiles(header.leftover);
}

void FileTransferService::cancelReceive(const QStringList &transferIds) {
    // An abort resumes no coroutine at once (resumptions are queued), so no exchange leaves
    // the list during this loop.
    for (Exchange *exchange : std::as_const(m_exchanges)) {
        const bool holds =
            std::any_of(transferIds.begin(), transferIds.end(),
                        [&](const QString &id) { return exchange->transferIds.contains(id); });
        if (holds)
            exchange->cancel();
    }
    emit changed();
}

void FileTransferService::cancelCurrentReceive() {
    if (Exchange *receive = currentReceive())
        receive->cancel();
    emit changed();
}

} // namespace wendrift
