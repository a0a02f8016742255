#pragma once

#include "config/config.h"
#include "files/file_source.h"
#include "identity/device_info.h"
#include "platform/preference_store.h"
#include "support/cancel_token.h"
#include "support/log_limiter.h"
#include "transfer/decline_cooldown.h"
#include "transfer/header_reader.h"
#include "transfer/incoming_request.h"
#include "transfer/send_exchange.h"
#include "transfer/tcp_server_service.h"
#include "transfer/transfer_item.h"
#include "transfer/waiting_places.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace wendrift {

class DiscoveryService;
class FilePicker;
class SettingsService;

// The one service through which files are sent and received: it owns the transfer
// records of this run and the stored history, raises incoming requests, and keeps the
// handles of the running sends and receives so the user can cancel them.
//
// Discovery, the settings and the store must outlive it: destroying it ends every running
// send and receive and lets each finish its own clean-up first, which uses them.
class FileTransferService : public QObject {
    Q_OBJECT
public:
    FileTransferService(DiscoveryService &discovery, SettingsService &settings,
                        PreferenceStore &store, Config config = {}, QObject *parent = nullptr);
    ~FileTransferService() override;

    // Optional: the picker whose temporary copies are dropped after each send.
    void setFilePicker(FilePicker *picker) { m_filePicker = picker; }

    // Runs once: history, discovery, the listening socket. Throws StartError when discovery
    // or the listening socket cannot start.
    QCoro::Task<> initialize(DeviceInfo self);
    // Starts whatever of discovery and the listening socket is not running yet; after a
    // failed start the app may call it again, also while a start still runs. Each part is
    // started whether or not the other fails, so receiving works without discovery. Throws
    // StartError naming every part that failed.
    QCoro::Task<> startServices();
    bool isInitialized() const { return m_initialized; }
    bool isListening() const { return m_server.isListening(); }
    std::optional<DeviceInfo> selfInfo() const { return m_selfInfo; }
    quint16 serverPort() const { return m_server.port(); }

    QList<TransferItemPtr> transfers() const { return m_transfers; }
    bool isSending() const;
    bool isReceiving() const;

    void removeTransfer(const QString &id);
    void clearAll();

    // Sends the files to the target; never throws, the outcome is in the records.
    QCoro::Task<> sendFiles(QList<FileSource> files,
                            std::function<void(const QList<TransferItemPtr> &)> onItemsCreated,
                            DeviceInfo target);
    void cancelCurrentSend();
    void cancelCurrentReceive();
    // Cancels the receive that holds these transfers, whether or not it is the newest;
    // nothing when it has already ended.
    void cancelReceive(const QStringList &transferIds);

    // The short text that tells the user about a failed send.
    static QString friendlyError(TransferError::Kind kind);

signals:
    void changed();
    // A peer asks to send files; answer with accept(), decline() or reject() on the request.
    void incomingRequest(const wendrift::IncomingRequestPtr &request);

private:
    class Receive;
    class PendingSlot;

    // One running send or receive, listed with the service for as long as it lives on
    // its coroutine's frame.
    class Exchange {
    public:
        Exchange(FileTransferService &service, TransferDirection direction, QTcpSocket *connection);
        ~Exchange();
        Exchange(const Exchange &) = delete;
        Exchange &operator=(const Exchange &) = delete;

        // The user's cancel: the connection is dropped at once.
        void cancel();
        // The service is going: an unanswered request is declined, a receive that writes
        // files stops and tells the sender, anything else drops its connection.
        void end();

        const TransferDirection direction;
        QTcpSocket *const connection;
        const CancelTokenPtr token = std::make_shared<CancelToken>();
        // A receive's request, from its header on.
        IncomingRequestPtr request;
        // A receive's records, once its files are made.
        QStringList transferIds;

    private:
        FileTransferService &m_service;
    };

    void onDiscoveryChanged();
    void onSettingsChanged();
    void loadHistory();
    QList<TransferItemPtr> storedHistory() const;
    void onStoreChangedElsewhere(const QStringList &keys);
    // Puts the finished ones of these records into the stored history, beside whatever
    // other processes stored meanwhile.
    void persistHistory(const QList<TransferItemPtr> &records);
    void writeHistory(const PreferenceStore::TextListChange &change);
    // Notifies at most once per interval; a change within it is notified when it is over.
    void notifyRateLimited();
    // Drops the finished records that the history no longer keeps and that nothing else holds
    // (a screen that shows a record holds it); gives freed memory back while nothing runs.
    void tidyUp();

    // The newest send; the newest receive whose request was accepted.
    Exchange *currentSend() const;
    Exchange *currentReceive() const;
    void insertFront(const QList<TransferItemPtr> &items);
    // Every exchange ends here: the connection closes once written, listeners hear of the
    // final records, and those go into the history.
    void finishExchange(const Exchange &exchange, const QList<TransferItemPtr> &records);

    // Sending.
    QList<TransferItemPtr> createSendRecords(const QList<FileSource> &files,
                                             const DeviceInfo &target);
    SendCallbacks progressCallbacks(const QList<TransferItemPtr> &items,
                                    const CancelTokenPtr &token);
    // Connects and runs the whole exchange; answers nothing when it succeeded or was
    // cancelled, else the failure.
    QCoro::Task<std::optional<TransferError>> runSend(const QList<FileSource> &files,
                                                      const QList<TransferItemPtr> &items,
                                                      const DeviceInfo &target,
                                                      const Exchange &exchange);

    // Receiving.
    void handleIncomingConnection(QTcpSocket *connection, const QString &peerIp);
    QCoro::Task<> receive(QTcpSocket *connection, QString peerIp, WaitingPlaces::Place place);
    // Whether the sender's request is declined unasked, the user having declined it lately.
    bool coolingDown(const QString &peerIp);
    // Raises the request and answers the user's decision; a sender that leaves first
    // counts as declined.
    QCoro::Task<bool> askUser(const HeaderReadResult &header, const QString &peerIp,
                              Exchange &exchange);
    void decline(const Exchange &exchange);
    QCoro::Task<> receiveFiles(Receive &files, const HeaderReadResult &header, Exchange &exchange);

    DiscoveryService &m_discovery;
    SettingsService &m_settings;
    PreferenceStore &m_store;
    FilePicker *m_filePicker = nullptr;
    const Config m_config;

    TcpServerService m_server;
    std::optional<DeviceInfo> m_selfInfo;
    bool m_initialized = false;
    QList<TransferItemPtr> m_transfers;

    std::optional<std::chrono::steady_clock::time_point> m_lastNotifyTime;
    QTimer m_trailingNotify;
    QTimer m_tidyUp;

    // Every running send and receive, oldest first.
    QList<Exchange *> m_exchanges;
    // Connections still waiting for a whole header or for the user's answer, by their place.
    QHash<WaitingPlaces::Place, PendingSlot *> m_waiting;
    WaitingPlaces m_places{m_config.limits, m_config.timings.evictedRefusal};
    DeclineCooldown m_declined{m_config.timings.declineCooldown,
                               m_config.timings.longestDeclineCooldown};
    LogLimiter m_waitingLog{m_config.timings.repeatedLogInterval};
};

} // namespace wendrift
