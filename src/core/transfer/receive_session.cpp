#include "transfer/receive_session.h"

#include "support/format.h"
#include "support/logging.h"
#include "support/sockets.h"
#include "support/time_slice.h"
#include "transfer/data_thread.h"
#include "transfer/socket_hand_over.h"
#include "transfer/transfer_records.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTcpSocket>
#include <QUuid>

namespace wendrift {

namespace {

// The records keep their reasons in English; TransferItem::shownError() translates them.
const QString cancelledText =
    QStringLiteral(QT_TRANSLATE_NOOP("TransferError", "Transfer cancelled."));
const QString senderGoneText =
    QStringLiteral(QT_TRANSLATE_NOOP("TransferError", "Sender disconnected or cancelled."));
const QString unusableNameText = QStringLiteral(
    QT_TRANSLATE_NOOP("TransferError", "The file name cannot be used on this device."));
const QString cannotCreateText = QStringLiteral(
    QT_TRANSLATE_NOOP("TransferError", "The file could not be created in the save folder."));
const QString noSpaceText =
    QStringLiteral(QT_TRANSLATE_NOOP("TransferError", "Not enough space in the save folder."));
const QString folderGoneText =
    QStringLiteral(QT_TRANSLATE_NOOP("TransferError", "The save folder is no longer available."));

} // namespace

ReceiveSession::ReceiveSession(TransferRecords &records, const Config &config, Exchange &exchange)
    : m_records(records), m_config(config), m_exchange(exchange) {}

void ReceiveSession::decline() {
    const IncomingRequestPtr &request = m_exchange.request;
    if (request && request->isGone())
        qCInfo(lcTransfer).noquote()
            << "[FileTransfer] Request from" << replaceControlCharacters(request->senderName)
            << "ended: the sender left before an answer";
    m_exchange.connection->write(QByteArray(1, 0));
    m_exchange.connection->flush();
}

QCoro::Task<> ReceiveSession::accept(const HeaderReadResult &header, const QString &saveDirectory) {
    m_exchange.connection->write(QByteArray(1, 1));
    m_exchange.connection->flush();
    const std::optional<TransferError> notCreated = co_await createRecords(header, saveDirectory);
    for (const TransferItemPtr &item : std::as_const(m_items))
        m_exchange.transferIds.append(item->id);
    m_exchange.request->reportTransferIds(m_exchange.transferIds);
    // A file that could not be made fails the receive as a failed write does.
    if (notCreated)
        throw *notCreated;
    co_await readFiles(header.leftover);
}

// One record per announced file, in announced order, and the save folder held open for their
// files. A name no file can have gets a failed record, and so does every file when the folder
// cannot be opened; the first such failure is answered, for the caller to fail the receive
// with once every record exists. Records are made in time slices so that a request of many
// files never holds the event loop.
QCoro::Task<std::optional<TransferError>>
ReceiveSession::createRecords(const HeaderReadResult &header, const QString &saveDirectory) {
    std::optional<TransferError> failure;
    try {
        m_folder.emplace(saveDirectory);
    } catch (const TransferError &cannotOpen) {
        failure = cannotOpen;
    }
    TimeSlice slice;
    // One start for the whole request, as a send has.
    const QDateTime startTime = QDateTime::currentDateTimeUtc();
    m_items.reserve(header.files.size());
    for (const FileEntry &file : std::as_const(header.files)) {
        if (slice.due())
            co_await slice.yield();
        std::optional<QString> error;
        if (!isUsableFileName(file.name)) {
            error = unusableNameText;
            if (!failure)
                failure = TransferError("Unusable file name \"" + file.name.toStdString() + "\"");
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
            .peerIp = m_exchange.request->peerIp,
            .status = error   ? TransferStatus::failed
                      : first ? TransferStatus::inProgress
                              : TransferStatus::pending,
            .errorMessage = error,
            .startTime = startTime,
        });
        if (first)
            item->resetSpeedTracker();
        m_items.append(item);
    }
    // The newest record stands first: within the request, the last file.
    m_records.insertFront(records());
    co_return failure;
}

// A data thread writes the files from the data that follows the header; this follows it into
// the records. The replies it could not send go out once the socket is Qt's again.
QCoro::Task<> ReceiveSession::readFiles(QByteArray head) {
    QByteArray unsent;
    std::exception_ptr failure;
    {
        const SocketHandOver socket(*m_exchange.connection, SocketHandOver::Reader::thread);
        head.append(socket.buffered());
        FileDataReceiver receiver(socket.descriptor(), *m_folder, incomingFiles(), head, m_config);
        DataThread data([&receiver](DataThread &thread) { receiver.run(thread); });
        data.stopWhenCancelled(*m_exchange.token);
        while (!data.finished()) {
            co_await data.nextReport(m_config.timings.notifyInterval);
            follow(receiver);
        }
        follow(receiver);
        m_packetsSent += receiver.packetsSent();
        unsent = receiver.unsent();
        try {
            data.rethrow();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    send(unsent);
    if (m_exchange.token->cancelled() || !failure)
        co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const SaveFolderError &error) {
        m_saveFailure =
            error.cause == SaveFolderError::Cause::noSpace ? noSpaceText : folderGoneText;
        throw;
    }
}

void ReceiveSession::settle() {
    QTcpSocket *connection = m_exchange.connection;
    for (int i = 0; i < m_items.size(); ++i) {
        TransferItem &item = *m_items[i];
        if (item.status == TransferStatus::completed)
            continue;
        if (item.isActive()) // a file that could not be made keeps its own reason
            markUnfinished(item);
        if (connection->state() == QAbstractSocket::ConnectedState)
            tellSender(i, item.bytesTransferred, PacketStatus::receiverFailed);
    }
    if (connection->state() == QAbstractSocket::ConnectedState)
        connection->flush();
    if (m_packetsSent > 0)
        qCInfo(lcTransfer).noquote()
            << "[FileTransfer] Receive ended after" << m_packetsSent << "progress packets";
}

void ReceiveSession::markUnfinished(TransferItem &item) const {
    if (m_exchange.token->cancelled()) {
        item.status = TransferStatus::cancelled;
        item.errorMessage = cancelledText;
    } else {
        item.status = TransferStatus::failed;
        item.errorMessage = m_saveFailure.value_or(senderGoneText);
    }
}

QList<IncomingFile> ReceiveSession::incomingFiles() const {
    QList<IncomingFile> files;
    files.reserve(m_items.size());
    for (const TransferItemPtr &item : m_items)
        files.append({item->fileName, item->fileSize});
    return files;
}

// Brings the records up to where the data thread is.
void ReceiveSession::follow(const FileDataReceiver &receiver) {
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
    m_records.notifyRateLimited();
}

void ReceiveSession::tellSender(qsizetype index, qint64 bytes, PacketStatus status) {
    ++m_packetsSent;
    send(buildTransferProgressPacket(quint32(index), bytes, status));
}

// Replies go straight to the socket while Qt queues nothing for it. Qt drops the connection
// at a failed write, and with it the file data the kernel still holds for us: a sender that
// has gone must not cost the bytes it sent before it went.
void ReceiveSession::send(const QByteArray &bytes) {
    QTcpSocket *connection = m_exchange.connection;
    qint64 sent = 0;
    if (connection->bytesToWrite() == 0) {
        sent = sendNow(int(connection->socketDescriptor()), bytes.constData(), bytes.size());
        if (sent < 0)
            return; // the sender has gone; the read side ends the receive
    }
    if (sent < bytes.size())
        connection->write(bytes.mid(sent));
}

} // namespace wendrift
