/*
 * Runs each send and each admitted receive as a coroutine with its own Exchange, all listed in
 * m_exchanges, through which they are counted and cancelled. A send passes from sendFiles into a
 * SendSession. An incoming connection first needs a waiting seat; receive then reads its header
 * and lets the device policy, the cool-down or the user decide whether a ReceiveSession takes the
 * files. Both paths settle their records and then call finishExchange, which closes the connection
 * and stores what changed. Await shutdown before destruction, because the destructor aborts the
 * program while an exchange is still listed.
 */
#include "transfer/file_transfer_service.h"

#include "devices/device_policies.h"
#include "discovery/discovery_service.h"
#include "platform/pickers.h"
#include "settings/settings_service.h"
#include "support/detached.h"
#include "support/format.h"
#include "support/logging.h"
#include "support/memory.h"
#include "support/sockets.h"
#include "transfer/free_space.h"
#include "transfer/receive_session.h"
#include "transfer/send_session.h"

#include <QDebug>

#include <algorithm>

namespace wendrift {

namespace {

// How long a shutdown waits for the exchanges to end. Every wait in them ends on a cancel,
// so they end in moments; this only bounds a fault.
constexpr std::chrono::seconds settleLimit{10};

// Replies are a byte and 14-byte packets; nothing a receiver sends needs more buffering.
constexpr qint64 replyBufferBytes = 64 * 1024;

} // namespace

FileTransferService::FileTransferService(DiscoveryService &discovery, SettingsService &settings,
                                         PreferenceStore &store, Config config, QObject *parent)
    : QObject(parent), m_discovery(discovery), m_settings(settings), m_config(std::move(config)),
      m_records(store, m_config) {
    connect(&m_records, &TransferRecords::changed, this, &FileTransferService::changed);
    // One shot, started by finishExchange only when idle, so a burst of endings leads to a single
    // tidy-up.
    m_tidyUp.setSingleShot(true);
    m_tidyUp.setInterval(m_config.timings.tidyUpDelay);
    connect(&m_tidyUp, &QTimer::timeout, this, &FileTransferService::tidyUp);
}

FileTransferService::~FileTransferService() {
    // A coroutine still running holds this object and would resume on freed memory, so the program
    // stops here instead.
    if (!m_exchanges.isEmpty())
        qFatal("The transfer service was destroyed while %d transfers still ran",
               int(m_exchanges.size()));
}

QCoro::Task<> FileTransferService::initialize(DeviceInfo self, Network network) {
    if (m_initialized)
        co_return;
    // Set before the first wait, so a second call returns at once even while the first still runs.
    // It stays set when the network fails to start, which is why a retry goes through
    // startServices.
    m_initialized = true;
    m_selfInfo = self;
    m_discovery.setTransferActiveQuery([this] { return isSending() || isReceiving(); });
    connect(&m_discovery, &DiscoveryService::changed, this,
            &FileTransferService::onDiscoveryChanged);
    m_records.load();
    // Follow renames even when the network part below fails and is retried later.
    connect(&m_settings, &SettingsService::changed, this, &FileTransferService::onSettingsChanged);
    if (network == Network::start)
        co_await startServices();
}

QCoro::Task<> FileTransferService::startServices() {
    std::optional<QString> listeningFailure;
    // A repeated call leaves a running server alone.
    if (!m_server.isListening()) {
        try {
            m_server.start(m_config.ports.transfer,
                           [this](QTcpSocket *connection, const QString &peerIp) {
                               handleIncomingConnection(connection, peerIp);
                           });
        } catch (const TransferError &error) {
            // Kept for later instead of thrown, so that discovery is still started.
            listeningFailure = QString::fromUtf8(error.what());
        }
    }
    // Discovery keeps overlapping starts to one socket. Nothing after this wait touches the
    // service, which may be gone by the time discovery answers.
    std::optional<QString> discoveryFailure;
    try {
        // Needs the identity that initialize stores, so initialize must have run first.
        co_await m_discovery.start(*m_selfInfo);
    } catch (const std::exception &error) {
        discoveryFailure = QString::fromUtf8(error.what());
    }
    // If only the port could not be opened, the error carries just that text, and discovery keeps
    // running.
    if (discoveryFailure || listeningFailure)
        throw StartError(discoveryFailure, listeningFailure);
}

QCoro::Task<> FileTransferService::shutdown() {
    // No exchange starts while the running ones end.
    m_server.stop();
    // A false answer means the limit passed with exchanges still listed. It is only logged here,
    // but destroying the service in that state is fatal.
    if (!co_await m_exchanges.endAll(settleLimit))
        qCWarning(lcTransfer).noquote()
            << "[FileTransfer]" << m_exchanges.size() << "transfers did not end within"
            << settleLimit.count() << "s of shutting down";
    // The query captures this service, so discovery must not keep it after the shutdown.
    if (m_initialized)
        m_discovery.setTransferActiveQuery({});
}

// Needs both an uncancelled exchange and an active record in it, so a cancelled send stops
// counting at once, even while its clean-up runs.
bool FileTransferService::isSending() const {
    const QList<Exchange *> sends = m_exchanges.uncancelledSends();
    // A send's records turn final just before its exchange leaves the list.
    return std::any_of(sends.begin(), sends.end(), [&](const Exchange *send) {
        return m_records.anyActive(send->transferIds);
    });
}

bool FileTransferService::isReceiving() const {
    return m_records.anyActive(TransferDirection::receiving);
}

QCoro::Task<>
FileTransferService::sendFiles(QList<FileSource> files,
                               std::function<void(const QList<TransferItemPtr> &)> onItemsCreated,
                               DeviceInfo target) {
    auto *connection = new QTcpSocket();
    connection->setReadBufferSize(replyBufferBytes);
    // Stays listed until the coroutine ends, so a send count of 1 further down means this send
    // alone.
    Exchange exchange(m_exchanges, TransferDirection::sending, connection);
    const SleepGuard::Hold awake(m_sleep);
    SendSession send(m_records, m_config, files, target);
    // The ids are filled in before onItemsCreated runs, so the caller can already pass them to
    // cancelSend from inside that callback.
    for (const TransferItemPtr &item : send.records())
        exchange.transferIds.append(item->id);
    if (onItemsCreated)
        onItemsCreated(send.records());

    const QString senderName = m_selfInfo ? m_selfInfo->name : QStringLiteral("Unknown");
    const std::optional<TransferError> failure = co_await send.run(exchange, senderName);
    // Kept once it answered, so that beacons reach it where the network drops broadcast.
    if (!failure || failure->kind != TransferError::Kind::unavailable)
        m_discovery.rememberPeer(target.ip, target.port);
    // Read after the run has ended, so a cancel during it counts. The records must be final before
    // finishExchange stores them.
    send.settle(exchange.token->cancelled(), failure);
    // Other sends may still read the same picked files.
    if (m_filePicker && m_exchanges.sendCount() == 1)
        m_filePicker->clearTemporaryFiles();
    finishExchange(exchange, send.records());
}

void FileTransferService::handleIncomingConnection(QTcpSocket *connection, const QString &peerIp) {
    // Without a seat no coroutine is started, so the socket is released right here.
    std::unique_ptr<WaitingConnections::Seat> seat = m_waiting.admit(connection, peerIp);
    if (!seat) {
        connection->deleteLater();
        return;
    }
    // Bounded, so a sender we have not read from yet is held back by TCP itself.
    connection->setReadBufferSize(m_config.limits.receiveBufferBytes);
    runDetached(receive(connection, peerIp, std::move(seat)), "receive");
}

// Owns its seat and its copy of the address, because it runs detached and outlives the handler
// that started it.
QCoro::Task<> FileTransferService::receive(QTcpSocket *connection, QString peerIp,
                                           std::unique_ptr<WaitingConnections::Seat> seat) {
    Exchange exchange(m_exchanges, TransferDirection::receiving, connection);
    ReceiveSession files(m_records, m_config, exchange);
    try {
        const HeaderReadResult header = co_await readTransferHeader(connection, m_config);
        // Reached only once the whole header has been read; a failed read throws past it.
        seat->keep();
        const std::optional<DeviceInfo> device = m_discovery.peerFrom(peerIp);
        const QString deviceId = device ? device->id : QString();
        // A peer that discovery does not know has no policy, so its request is asked.
        const ReceivePolicy policy =
            m_policies && device
                ? m_policies->verdict(deviceId, totalSize(header.files),
                                      freeBytesFor(m_settings.effectiveSaveDirectory()))
                : ReceivePolicy::ask;
        // Only a verdict can give block, and a verdict needs a known device, so device holds a
        // value here.
        if (policy == ReceivePolicy::block && m_blockedLog.allow())
            qCInfo(lcTransfer).noquote()
                << "[FileTransfer] Declining requests from blocked device"
                << replaceControlCharacters(device->name) << "(" + peerIp + ")";
        // The order matters: a blocked device never reaches the cool-down or the user, and the
        // cool-down also holds back a device whose files are otherwise accepted automatically.
        const bool accepted =
            policy != ReceivePolicy::block && !coolingDown(peerIp) &&
            co_await askUser(header, peerIp, deviceId, policy == ReceivePolicy::acceptAutomatically,
                             exchange);
        // Given up once the decision is made, so a long transfer does not occupy a waiting place.
        seat.reset();
        if (accepted) {
            // Held only while files move, not while the user is still deciding.
            const SleepGuard::Hold awake(m_sleep);
            co_await files.accept(header, m_settings.effectiveSaveDirectory());
        } else {
            files.decline();
        }
    } catch (const std::exception &error) {
        qCWarning(lcTransfer).noquote()
            << "[FileTransfer] Receive error:"
            << replaceControlCharacters(QString::fromUtf8(error.what()));
    }
    // Reached after an accept, a decline and a caught error alike.
    files.settle();
    finishExchange(exchange, files.records());
    // There is no request when the header failed, or when the sender was blocked or cooling down.
    if (exchange.request)
        exchange.request->markFinished();
}

// True for every request held back, but only the first is logged, so repeated attempts do not fill
// the log.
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
                                               const QString &peerIp, const QString &deviceId,
                                               bool autoAccepted, Exchange &exchange) {
    QTcpSocket *connection = exchange.connection;
    exchange.request = std::make_shared<IncomingRequest>(header.senderName, header.files, peerIp,
                                                         deviceId, autoAccepted);
    // A reference of its own keeps the request alive across the wait below.
    const IncomingRequestPtr request = exchange.request;
    // Nobody is left to answer once the sender has gone.
    connect(connection, &QTcpSocket::disconnected, request.get(), &IncomingRequest::markGone);
    // A socket that closed before the connect above will not signal it again, so its state is
    // checked as well.
    if (connection->state() != QAbstractSocket::ConnectedState)
        request->markGone();
    emit incomingRequest(request);
    // The hosts have seen it, and one that is busy has turned it away.
    if (autoAccepted)
        request->accept();
    // The decision is checked before waiting, because a listener may have answered during the
    // emit; waiting then would miss a signal already sent.
    while (!request->decision())
        co_await nextEmission(request.get(), &IncomingRequest::decided);
    // From here on a lost connection concerns the transfer and no longer the answer.
    disconnect(connection, nullptr, request.get(), nullptr);
    // A sender that left or a host that was busy starts no cool-down; only the user's own decline
    // does.
    if (request->isDeclinedByUser())
        m_declined.declined(peerIp);
    co_return *request->decision();
}

void FileTransferService::cancelCurrentSend() {
    if (Exchange *send = m_exchanges.newestSend())
        send->cancel();
    emit changed();
}

void FileTransferService::cancelSend(const QStringList &transferIds) {
    m_exchanges.cancelHolding(transferIds);
    emit changed();
}

// Passes over requests still waiting for an answer, since only accepted receives are looked up.
void FileTransferService::cancelCurrentReceive() {
    if (Exchange *receive = m_exchanges.newestAcceptedReceive())
        receive->cancel();
    emit changed();
}

// Goes by the ids alone, exactly as cancelSend does; the direction is not checked here.
void FileTransferService::cancelReceive(const QStringList &transferIds) {
    m_exchanges.cancelHolding(transferIds);
    emit changed();
}

void FileTransferService::finishExchange(const Exchange &exchange,
                                         const QList<TransferItemPtr> &records) {
    closeWhenWritten(exchange.connection);
    emit changed();
    // A running timer is not restarted, so steady traffic cannot put the tidy-up off: with a delay
    // of 30 s, endings at 0 s and 20 s give one run at 30 s.
    if (!m_tidyUp.isActive())
        m_tidyUp.start();
    // A connection that never became a transfer changed neither the history nor what we
    // announce; a flood of such connections must not become a flood of writes and beacons.
    if (records.isEmpty())
        return;
    m_records.persist(records);
    m_discovery.announceSelf();
}

void FileTransferService::tidyUp() {
    m_records.dropForgotten();
    // Skipped while anything runs; the exchange that ends later starts the timer again.
    if (m_exchanges.isEmpty())
        releaseFreeMemory();
}

// Takes over only the address; the name follows the settings.
void FileTransferService::onDiscoveryChanged() {
    const std::optional<DeviceInfo> announced = m_discovery.selfDevice();
    if (announced && m_selfInfo && announced->ip != m_selfInfo->ip)
        m_selfInfo = m_selfInfo->copyWith({.ip = announced->ip});
}

void FileTransferService::onSettingsChanged() {
    if (!m_selfInfo)
        return;
    const QString name = m_settings.deviceName();
    // The signal comes for other settings too, and those need no update to discovery.
    if (name == m_selfInfo->name)
        return;
    // A send already running keeps the sender name it copied at its start.
    m_selfInfo = m_selfInfo->copyWith({.name = name});
    m_discovery.updateSelf(*m_selfInfo);
}

// Returns the English source text, only marked for translation. The switch has no default, so a
// compiler can warn when a new kind is not handled.
QString FileTransferService::friendlyError(TransferError::Kind kind) {
    switch (kind) {
    case TransferError::Kind::declined:
        return QStringLiteral(QT_TRANSLATE_NOOP("TransferError", "Receiver declined the request."));
    case TransferError::Kind::busy:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("TransferError", "The receiver is busy. Try again in a moment."));
    case TransferError::Kind::unavailable:
        return QStringLiteral(QT_TRANSLATE_NOOP("TransferError", "Receiver is not available."));
    case TransferError::Kind::timedOut:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("TransferError", "Connection timed out. Is the receiver online?"));
    case TransferError::Kind::failed:
        break;
    }
    return QStringLiteral(QT_TRANSLATE_NOOP("TransferError", "Transfer failed. Please try again."));
}

} // namespace wendrift
