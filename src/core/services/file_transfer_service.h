#pragma once

#include "config/config.h"
#include "models/cancel_token.h"
#include "models/device_info.h"
#include "models/file_source.h"
#include "models/incoming_request.h"
#include "models/transfer_item.h"
#include "platform/preference_store.h"
#include "services/tcp_service.h"
#include "utils/log_limiter.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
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
// handles of the running send and receive so the user can cancel them.
class FileTransferService : public QObject {
    Q_OBJECT
public:
    FileTransferService(DiscoveryService &discovery, SettingsService &settings, PreferenceStore &store,
                        Config config = {}, QObject *parent = nullptr);
    ~FileTransferService() override;

    // Optional: the picker whose temporary copies are dropped after each send.
    void setFilePicker(FilePicker *picker) { m_filePicker = picker; }

    // Runs once: history, discovery, the listening socket. Throws when discovery or the
    // listening socket cannot start.
    QCoro::Task<> initialize(DeviceInfo self);
    // Starts whatever of discovery and the listening socket is not running yet; after a
    // failed start the app may call it again. The listening socket is started even when
    // discovery fails, so receiving still works. Throws the first failure.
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

    // One of four short texts for the user, chosen by the failure's wording.
    static QString friendlyError(const QString &failure);

signals:
    void changed();
    // A peer asks to send files; answer with accept() or reject() on the request.
    void incomingRequest(const wendrift::IncomingRequestPtr &request);

private:
    class Receive;
    class PendingSlot;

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

    void handleIncomingConnection(QTcpSocket *connection, const QString &peerIp);
    // Whether a connection from the address may wait, making room when that is fair.
    bool takeWaitingPlace(const QString &peerIp);
    QCoro::Task<> receive(QTcpSocket *connection, QString peerIp);
    void insertFront(const QList<TransferItemPtr> &items);

    DiscoveryService &m_discovery;
    SettingsService &m_settings;
    PreferenceStore &m_store;
    FilePicker *m_filePicker = nullptr;
    const Config m_config;

    TcpServerService m_server;
    std::optional<DeviceInfo> m_selfInfo;
    bool m_initialized = false;
    bool m_discoveryStarted = false;
    QList<TransferItemPtr> m_transfers;

    CancelTokenPtr m_sendToken;
    QPointer<QTcpSocket> m_sendSocket;
    CancelTokenPtr m_receiveToken;
    QPointer<QTcpSocket> m_receiveSocket;
    // Every receive that is writing files, by the transfers it holds.
    struct RunningReceive {
        QStringList transferIds;
        CancelTokenPtr token;
        QPointer<QTcpSocket> connection;
    };
    QList<RunningReceive> m_runningReceives;
    std::optional<std::chrono::steady_clock::time_point> m_lastNotifyTime;
    QTimer m_trailingNotify;

    // Every connection a transfer of ours still holds.
    QList<QPointer<QTcpSocket>> m_connections;
    // Connections still waiting for a whole header or for the user's answer, oldest first.
    QList<PendingSlot *> m_waiting;
    LogLimiter m_waitingLog{m_config.timings.repeatedLogInterval};
};

} // namespace wendrift
