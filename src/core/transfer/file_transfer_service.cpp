#include "transfer/file_transfer_service.h"

#include "config/preference_keys.h"
#include "discovery/discovery_service.h"
#include "platform/preference_store.h"
#include "settings/settings_service.h"
#include "support/logging.h"
#include "support/memory.h"
#include "support/settle.h"
#include "support/sockets.h"
#include "transfer/transfer_history.h"

#include <QDebug>

#include <algorithm>

namespace wendrift {

namespace {

// How long the service's destruction waits for its exchanges to end. Every wait in them
// ends on a cancel, so they end in moments; this only bounds a fault.
constexpr std::chrono::seconds settleLimit{10};

} // namespace

FileTransferService::FileTransferService(DiscoveryService &discovery, SettingsService &settings,
                                         PreferenceStore &store, Config config, QObject *parent)
    : QObject(parent), m_discovery(discovery), m_settings(settings), m_store(store),
      m_config(std::move(config)) {
    m_trailingNotify.setSingleShot(true);
    connect(&m_trailingNotify, &QTimer::timeout, this, &FileTransferService::notifyRateLimited);
    m_tidyUp.setSingleShot(true);
    m_tidyUp.setInterval(m_config.timings.tidyUpDelay);
    connect(&m_tidyUp, &QTimer::timeout, this, &FileTransferService::tidyUp);
}

FileTransferService::~FileTransferService() {
    // No exchange starts while the running ones settle.
    m_server.stop();
    // Each exchange ends through its own clean-up while the service still stands: records
    // made final, partial files deleted, the peer told, the history stored.
    const QList<Exchange *> running = m_exchanges;
    for (Exchange *exchange : running)
        exchange->end();
    if (!runEventsUntil([this] { return m_exchanges.isEmpty(); }, settleLimit))
        qCWarning(lcTransfer).noquote()
            << "[FileTransfer]" << m_exchanges.size() << "transfers did not end within"
            << settleLimit.count() << "s of shutting down";
    if (m_initialized)
        m_discovery.setTransferActiveQuery({});
}

FileTransferService::Exchange::Exchange(FileTransferService &service, TransferDirection direction,
                                        QTcpSocket *connection)
    : direction(direction), connection(connection), m_service(service) {
    m_service.m_exchanges.append(this);
}

FileTransferService::Exchange::~Exchange() {
    m_service.m_exchanges.removeOne(this);
}

void FileTransferService::Exchange::cancel() {
    token->cancel();
    connection->abort();
}

void FileTransferService::Exchange::end() {
    token->cancel();
    // The first answer counts: an accepted request stays accepted.
    if (request)
        request->reject();
    else
        connection->abort();
}

QCoro::Task<> FileTransferService::initialize(DeviceInfo self) {
    if (m_initialized)
        co_return;
    m_initialized = true;
    m_selfInfo = self;
    m_discovery.setTransferActiveQuery([this] { return isSending() || isReceiving(); });
    connect(&m_discovery, &DiscoveryService::changed, this,
            &FileTransferService::onDiscoveryChanged);
    loadHistory();
    connect(&m_store, &PreferenceStore::changedElsewhere, this,
            &FileTransferService::onStoreChangedElsewhere);
    // Follow renames even when the network part below fails and is retried later.
    connect(&m_settings, &SettingsService::changed, this, &FileTransferService::onSettingsChanged);
    co_await startServices();
}

QCoro::Task<> FileTransferService::startServices() {
    std::optional<QString> listeningFailure;
    if (!m_server.isListening()) {
        try {
            m_server.start(m_config.ports.transfer,
                           [this](QTcpSocket *connection, const QString &peerIp) {
                               handleIncomingConnection(connection, peerIp);
                           });
        } catch (const TransferError &error) {
            listeningFailure = QString::fromUtf8(error.what());
        }
    }
    // Discovery keeps overlapping starts to one socket. Nothing after this wait touches the
    // service, which may be gone by the time discovery answers.
    std::optional<QString> discoveryFailure;
    try {
        co_await m_discovery.start(*m_selfInfo);
    } catch (const std::exception &error) {
        discoveryFailure = QString::fromUtf8(error.what());
    }
    if (discoveryFailure || listeningFailure)
        throw StartError(discoveryFailure, listeningFailure);
}

FileTransferService::Exchange *FileTransferService::currentSend() const {
    const auto send =
        std::find_if(m_exchanges.crbegin(), m_exchanges.crend(), [](const Exchange *exchange) {
            return exchange->direction == TransferDirection::sending;
        });
    return send == m_exchanges.crend() ? nullptr : *send;
}

FileTransferService::Exchange *FileTransferService::currentReceive() const {
    const auto receive =
        std::find_if(m_exchanges.crbegin(), m_exchanges.crend(), [](const Exchange *exchange) {
            return exchange->request && exchange->request->decision() == true;
        });
    return receive == m_exchanges.crend() ? nullptr : *receive;
}

bool FileTransferService::isSending() const {
    const Exchange *send = currentSend();
    if (!send || send->token->cancelled())
        return false;
    return std::any_of(m_transfers.begin(), m_transfers.end(), [](const TransferItemPtr &item) {
        return item->direction == TransferDirection::sending && item->isActive();
    });
}

bool FileTransferService::isReceiving() const {
    return std::any_of(m_transfers.begin(), m_transfers.end(), [](const TransferItemPtr &item) {
        return item->direction == TransferDirection::receiving && item->isActive();
    });
}

void FileTransferService::removeTransfer(const QString &id) {
    m_transfers.removeIf([&](const TransferItemPtr &item) { return item->id == id; });
    emit changed();
    writeHistory([id](const QStringList &stored) { return history::without(stored, id); });
}

void FileTransferService::clearAll() {
    m_transfers.clear();
    emit changed();
    writeHistory([](const QStringList &) { return QStringList(); });
}

void FileTransferService::insertFront(const QList<TransferItemPtr> &items) {
    m_transfers = items + m_transfers;
}

void FileTransferService::finishExchange(const Exchange &exchange,
                                         const QList<TransferItemPtr> &records) {
    closeWhenWritten(exchange.connection);
    emit changed();
    if (!m_tidyUp.isActive())
        m_tidyUp.start();
    // A connection that never became a transfer changed neither the history nor what we
    // announce; a flood of such connections must not become a flood of writes and beacons.
    if (records.isEmpty())
        return;
    persistHistory(records);
    m_discovery.announceSelf();
}

void FileTransferService::onDiscoveryChanged() {
    const std::optional<DeviceInfo> announced = m_discovery.selfDevice();
    if (announced && m_selfInfo && announced->ip != m_selfInfo->ip)
        m_selfInfo = m_selfInfo->copyWith({.ip = announced->ip});
}

void FileTransferService::onSettingsChanged() {
    if (!m_selfInfo)
        return;
    const QString name = m_settings.deviceName();
    if (name == m_selfInfo->name)
        return;
    m_selfInfo = m_selfInfo->copyWith({.name = name});
    m_discovery.updateSelf(*m_selfInfo);
}

void FileTransferService::loadHistory() {
    m_transfers.append(storedHistory());
    emit changed();
}

QList<TransferItemPtr> FileTransferService::storedHistory() const {
    if (m_store.contains(PreferenceKeys::transferHistory) &&
        !m_store.textList(PreferenceKeys::transferHistory)) {
        qCWarning(lcHistory).noquote()
            << "[History] load error: the stored history is not a list of texts";
        return {};
    }
    return history::decode(
        m_store.textList(PreferenceKeys::transferHistory).value_or(QStringList()));
}

void FileTransferService::onStoreChangedElsewhere(const QStringList &keys) {
    if (!keys.contains(PreferenceKeys::transferHistory))
        return;
    // Running transfers stay; the finished ones become what the store holds now, keeping the
    // records we already show for the ids it still has.
    QHash<QString, TransferItemPtr> shown;
    QList<TransferItemPtr> transfers;
    for (const TransferItemPtr &item : std::as_const(m_transfers)) {
        if (item->isActive())
            transfers.append(item);
        else
            shown.insert(item->id, item);
    }
    for (const TransferItemPtr &stored : storedHistory())
        transfers.append(shown.value(stored->id, stored));
    if (transfers == m_transfers)
        return;
    m_transfers = transfers;
    emit changed();
}

void FileTransferService::persistHistory(const QList<TransferItemPtr> &records) {
    const QStringList texts = history::encode(records, m_config.limits.historyLimit);
    // In front, so that they replace the stored texts of the same records.
    writeHistory([texts](const QStringList &stored) { return texts + stored; });
}

void FileTransferService::writeHistory(const PreferenceStore::TextListChange &change) {
    const int limit = m_config.limits.historyLimit;
    try {
        // Whatever the change, the stored list stays newest first and within the limit.
        m_store.updateTextList(PreferenceKeys::transferHistory,
                               [change, limit](const QStringList &stored) {
                                   return history::normalized(change(stored), limit);
                               });
    } catch (const std::exception &error) {
        qCWarning(lcHistory).noquote() << "[History] persist error:" << error.what();
    }
}

void FileTransferService::notifyRateLimited() {
    const auto now = std::chrono::steady_clock::now();
    const auto sinceLast =
        m_lastNotifyTime ? now - *m_lastNotifyTime : m_config.timings.notifyInterval;
    if (sinceLast < m_config.timings.notifyInterval) {
        // The last change still reaches the listeners, once the interval is over.
        if (!m_trailingNotify.isActive())
            m_trailingNotify.start(std::chrono::duration_cast<std::chrono::milliseconds>(
                m_config.timings.notifyInterval - sinceLast));
        return;
    }
    m_trailingNotify.stop();
    m_lastNotifyTime = now;
    emit changed();
}

void FileTransferService::tidyUp() {
    int finished = 0;
    const qsizetype removed = m_transfers.removeIf([&](const TransferItemPtr &item) {
        return !item->isActive() && ++finished > m_config.limits.historyLimit &&
               item.use_count() == 1;
    });
    if (removed > 0)
        emit changed();
    if (m_exchanges.isEmpty())
        releaseFreeMemory();
}

QString FileTransferService::friendlyError(TransferError::Kind kind) {
    switch (kind) {
    case TransferError::Kind::declined:
        return QStringLiteral("Receiver declined the request.");
    case TransferError::Kind::busy:
        return QStringLiteral("The receiver is busy. Try again in a moment.");
    case TransferError::Kind::unavailable:
        return QStringLiteral("Receiver is not available.");
    case TransferError::Kind::timedOut:
        return QStringLiteral("Connection timed out. Is the receiver online?");
    case TransferError::Kind::failed:
        break;
    }
    return QStringLiteral("Transfer failed. Please try again.");
}

} // namespace wendrift
