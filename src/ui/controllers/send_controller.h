#pragma once

#include "controllers/screen_controller.h"
#include "controllers/send_target.h"
#include "files/file_scan.h"
#include "qmltypes.h"
#include "transfer/transfer_item.h"

#include <QCoroTask>
#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class FileListModel;
class TransferListModel;

// The properties of these types need them whole in the generated meta-object code.
Q_MOC_INCLUDE("models/file_list_model.h")
Q_MOC_INCLUDE("models/transfer_list_model.h")

// The send screen for one peer or several: the files chosen (from the file dialog, a drop, or
// handed in by the home screen), the one send the screen makes to each device, side by side,
// their transfers, and the asking before a cancel. It goes from picking to sending to done
// and never back.
class SendController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wendrift::DeviceRecord peer READ peer WRITE setPeer NOTIFY peerChanged)
    Q_PROPERTY(wendrift::DeviceGroup peers READ peers WRITE setPeers NOTIFY peerChanged)
    Q_PROPERTY(bool sendsToSeveral READ sendsToSeveral NOTIFY peerChanged)
    Q_PROPERTY(QQmlListProperty<wendrift::SendTarget> targets READ targets NOTIFY targetsChanged)
    Q_PROPERTY(wendrift::FileSelection initialFiles READ initialFiles WRITE setInitialFiles NOTIFY
                   initialFilesChanged)
    Q_PROPERTY(wendrift::FileListModel *files READ files CONSTANT)
    Q_PROPERTY(wendrift::TransferListModel *sessionItems READ sessionItems NOTIFY servicesAttached)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool isSendRunning READ isSendRunning NOTIFY phaseChanged)
    Q_PROPERTY(bool isDone READ isDone NOTIFY phaseChanged)
    Q_PROPERTY(bool allDone READ allDone NOTIFY allDoneChanged)
    Q_PROPERTY(QString title READ title NOTIFY allDoneChanged)
    Q_PROPERTY(bool allCompleted READ allCompleted NOTIFY allDoneChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY allDoneChanged)
    Q_PROPERTY(QString targetText READ targetText NOTIFY peerChanged)
    Q_PROPERTY(QString peerIcon READ peerIcon NOTIFY peerChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(QString sendButtonText READ sendButtonText NOTIFY canSendChanged)
    Q_PROPERTY(bool isAskingToCancel READ isAskingToCancel NOTIFY askingChanged)

public:
    enum Phase { Picking, Sending, Done };
    Q_ENUM(Phase)

    explicit SendController(QObject *parent = nullptr);
    // Abandons a drop still being indexed.
    ~SendController() override;

    DeviceRecord peer() const { return m_peer; }
    void setPeer(const DeviceRecord &peer);
    // The devices to send to when there are several; the peer alone when there are none.
    DeviceGroup peers() const { return m_peers; }
    void setPeers(const DeviceGroup &peers);
    bool sendsToSeveral() const { return m_peers.count() > 1; }
    // One per device, in the order given, from the start of the send.
    QQmlListProperty<SendTarget> targets();
    const QList<SendTarget *> &targetList() const { return m_targets; }
    FileSelection initialFiles() const { return m_initialFiles; }
    // Adds the files to the selection as an appending pick would; set once, as the screen opens.
    void setInitialFiles(const FileSelection &files);

    FileListModel *files() const { return m_files; }
    // The transfers of this screen's send, in file order; empty until the send reports them.
    TransferListModel *sessionItems() const { return m_sessionItems; }

    Phase phase() const;
    bool isSendRunning() const { return m_isSendRunning; }
    bool isDone() const { return m_isDone; }
    // The send has transfers and each of them has ended, however it ended.
    bool allDone() const { return m_outcome.allDone; }
    // Once all have ended: whether every file arrived.
    bool allCompleted() const { return m_outcome.allCompleted; }
    // "Sending Files", then "Transfer Complete" once all have ended, or "Transfer Interrupted"
    // when any of them failed or was cancelled, over every device.
    QString title() const { return m_outcome.title(); }
    // Once all have ended, "k of n files sent"; empty before.
    QString subtitle() const { return m_outcome.subtitle(); }
    // "Sending to: Office Laptop  ·  #472"; "Sending to: Office Laptop, Kitchen" for several.
    QString targetText() const;
    QString peerIcon() const;
    bool canSend() const;
    // "Send File", "Send 3 Files", or "Select files first" with nothing to send.
    QString sendButtonText() const;
    // The cancel question is being asked.
    bool isAskingToCancel() const { return isAsking(); }

    // Opens the file dialog. The chosen files replace the selection, or with `append` are
    // added to it, leaving out those already in it. Only while picking.
    Q_INVOKABLE void pickFiles(bool append);
    // Files and folders dropped on the screen: their files are added to the selection as
    // an appending pick's are. Only while picking.
    Q_INVOKABLE void onDropDone(const QList<QUrl> &urls);
    // Sends the selection to the peer, once.
    Q_INVOKABLE void send();
    // Asks whether to cancel the running sends (cancelConfirmationRequested), and cancels
    // them when the answer is yes.
    Q_INVOKABLE void cancel();
    // The same for the send to the device at that place of the targets alone.
    Q_INVOKABLE void cancelTarget(int index);
    // The answer to the cancel question; the first answer counts.
    Q_INVOKABLE void answerCancel(bool yes) { answer(yes); }
    // The question's dialog has closed: a no, unless its confirmation follows.
    Q_INVOKABLE void cancelDialogClosed() { questionClosed(); }
    // The back arrow, Escape or the mouse's back button: closes the screen unless it is
    // sending.
    Q_INVOKABLE void leave();

signals:
    void peerChanged();
    void targetsChanged();
    void initialFilesChanged();
    void phaseChanged();
    void allDoneChanged();
    void canSendChanged();
    void cancelConfirmationRequested();
    void closeRequested();
    // A short note for the snack bar, such as dropped items that could not be read.
    void noticeRequested(const QString &message);

private:
    void servicesReady(AppServices &services) override;
    QCoro::Task<> pick(bool append);
    QCoro::Task<> addDropped(QStringList paths);
    QCoro::Task<> sendSelection();
    QCoro::Task<> sendTo(SendTarget *target);
    // Cancels the sends of the targets, all of them when none is given.
    QCoro::Task<> askAndCancel(SendTarget *target);
    // Tells a screen reader how many files are chosen now, after a pick or a drop.
    void sayFileCount();
    void addSessionItems(SendTarget *target, const QList<TransferItemPtr> &items);
    void updateAllDone();

    DeviceRecord m_peer;
    DeviceGroup m_peers;
    QList<SendTarget *> m_targets;
    int m_runningSends = 0;
    FileSelection m_initialFiles;
    FileListModel *m_files = nullptr;
    TransferListModel *m_sessionItems = nullptr;
    QStringList m_sessionIds;
    StopFlag m_stopIndexing;
    bool m_isPicking = false;
    bool m_isSendRunning = false;
    bool m_isDone = false;
    SendOutcome m_outcome;
};

} // namespace wendrift
