#pragma once

#include "config/config.h"
#include "files/file_source.h"
#include "identity/device_info.h"
#include "platform/preference_store.h"
#include "support/log_limiter.h"
#include "transfer/decline_cooldown.h"
#include "transfer/exchange.h"
#include "transfer/header_reader.h"
#include "transfer/incoming_request.h"
#include "transfer/sleep_guard.h"
#include "transfer/tcp_server_service.h"
#include "transfer/transfer_item.h"
#include "transfer/transfer_records.h"
#include "transfer/waiting_connections.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace wendrift {

class DevicePolicies;
class DiscoveryService;
class FilePicker;
class SettingsService;
class SleepInhibitor;

// The one service through which files are sent and received: it keeps the transfer records
// and their history, serves incoming connections, raises their requests, and holds the
// running sends and receives so the user can cancel them.
//
// Discovery, the settings and the store must outlive it. Before it is destroyed, shutdown()
// is awaited: every running send and receive ends through its own clean-up, which uses them.
class FileTransferService : public QObject {
    Q_OBJECT
public:
    FileTransferService(DiscoveryService &discovery, SettingsService &settings,
                        PreferenceStore &store, Config config = {}, QObject *parent = nullptr);
    // Only checks that shutdown() has ended every exchange.
    ~FileTransferService() override;

    // Optional: the picker whose temporary copies are dropped after each send.
    void setFilePicker(FilePicker *picker) { m_filePicker = picker; }
    // Optional: what keeps the machine awake while files move.
    void setSleepInhibitor(SleepInhibitor *inhibitor) { m_sleep.setInhibitor(inhibitor); }
    // Optional: the receive policies of the devices; without them every request is asked.
    void setDevicePolicies(DevicePolicies *policies) { m_policies = policies; }

    // What a start brings up beside the history: discovery and the listening socket, or
    // neither, for a host that only sends to addresses it was given.
    enum class Network { start, none };

    // Runs once: history, then discovery and the listening socket unless told otherwise.
    // Throws StartError when discovery or the listening socket cannot start.
    QCoro::Task<> initialize(DeviceInfo self, Network network = Network::start);
    // Starts whatever of discovery and the listening socket is not running yet; after a
    // failed start the app may call it again, also while a start still runs. Each part is
    // started whether or not the other fails, so receiving works without discovery. Throws
    // StartError naming every part that failed.
    QCoro::Task<> startServices();
    // Stops listening and ends every send and receive, each through its own clean-up:
    // records made final, partial files deleted, the peer told, the history stored.
    QCoro::Task<> shutdown();
    bool isInitialized() const { return m_initialized; }
    bool isListening() const { return m_server.isListening(); }
    std::optional<DeviceInfo> selfInfo() const { return m_selfInfo; }
    quint16 serverPort() const { return m_server.port(); }

    QList<TransferItemPtr> transfers() const { return m_records.list(); }
    // The requests raised that nobody has answered yet, oldest first: a window that comes up
    // after they arrived asks them.
    QList<IncomingRequestPtr> unansweredRequests() const {
        return m_exchanges.unansweredRequests();
    }
    // Whether any send that nobody has cancelled still has a file to send.
    bool isSending() const;
    bool isReceiving() const;

    void removeTransfer(const QString &id) { m_records.remove(id); }
    void clearAll() { m_records.clear(); }

    // Sends the files to the target over a connection of its own; never throws, the outcome is
    // in the records. Sends to several targets run side by side, each reading the files anew.
    QCoro::Task<> sendFiles(QList<FileSource> files,
                            std::function<void(const QList<TransferItemPtr> &)> onItemsCreated,
                            DeviceInfo target);
    // Cancels the newest send.
    void cancelCurrentSend();
    // Cancels the sends that hold these transfers, leaving the others running; nothing for
    // those that have already ended.
    void cancelSend(const QStringList &transferIds);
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
    void onDiscoveryChanged();
    void onSettingsChanged();

    void handleIncomingConnection(QTcpSocket *connection, const QString &peerIp);
    QCoro::Task<> receive(QTcpSocket *connection, QString peerIp,
                          std::unique_ptr<WaitingConnections::Seat> seat);
    // Whether the sender's request is declined unasked, the user having declined it lately.
    bool coolingDown(const QString &peerIp);
    // Raises the request and answers the user's decision (or, auto-accepted, the hosts'
    // if they gave one); a sender that leaves first counts as declined.
    QCoro::Task<bool> askUser(const HeaderReadResult &header, const QString &peerIp,
                              const QString &deviceId, bool autoAccepted, Exchange &exchange);

    // Every exchange ends here: the connection closes once written, listeners hear of the
    // final records, and those go into the history.
    void finishExchange(const Exchange &exchange, const QList<TransferItemPtr> &records);
    // Drops records the history no longer keeps; gives freed memory back while nothing runs.
    void tidyUp();

    DiscoveryService &m_discovery;
    SettingsService &m_settings;
    FilePicker *m_filePicker = nullptr;
    DevicePolicies *m_policies = nullptr;
    const Config m_config;

    TcpServerService m_server;
    std::optional<DeviceInfo> m_selfInfo;
    bool m_initialized = false;
    TransferRecords m_records;
    QTimer m_tidyUp;

    Exchanges m_exchanges;
    SleepGuard m_sleep;
    WaitingConnections m_waiting{m_config};
    DeclineCooldown m_declined{m_config.timings.declineCooldown,
                               m_config.timings.longestDeclineCooldown};
    LogLimiter m_blockedLog{m_config.timings.repeatedLogInterval};
};

} // namespace wendrift
