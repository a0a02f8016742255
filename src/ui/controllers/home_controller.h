#pragma once

#include "controllers/screen_controller.h"
#include "files/file_scan.h"
#include "files/file_source.h"
#include "qmltypes.h"
#include "transfer/incoming_request.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class DiscoveryService;
class IncomingRequestModel;
class ShareIntentService;
class TransferListModel;

// The properties of these types need them whole in the generated meta-object code.
Q_MOC_INCLUDE("models/incoming_request_model.h")
Q_MOC_INCLUDE("models/transfer_list_model.h")

// The state of the home screen: which tab is shown, and with it whether this device is in
// receiving mode; the files handed in by the share intake or dropped onto the screen; the
// incoming transfers of the Receive tab; and the answering of incoming requests. The screen
// draws what is here and reports the user's actions; the rules live here.
class HomeController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        wendrift::DeviceRecord ownDevice READ ownDevice WRITE setOwnDevice NOTIFY ownDeviceChanged)
    Q_PROPERTY(QString ownCode READ ownCode NOTIFY ownDeviceChanged)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool hasWaitingFiles READ hasWaitingFiles NOTIFY waitingFilesChanged)
    Q_PROPERTY(bool isIndexingDrop READ isIndexingDrop NOTIFY waitingFilesChanged)
    Q_PROPERTY(
        bool isDragHovering READ isDragHovering WRITE setDragHovering NOTIFY dragHoveringChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY waitingFilesChanged)
    Q_PROPERTY(QString intakeNotice READ intakeNotice NOTIFY waitingFilesChanged)
    Q_PROPERTY(wendrift::TransferListModel *incomingTransfers READ incomingTransfers NOTIFY
                   servicesAttached)
    Q_PROPERTY(bool isAcceptDialogOpen READ isAcceptDialogOpen NOTIFY acceptDialogChanged)
    Q_PROPERTY(
        wendrift::IncomingRequestModel *acceptDialog READ acceptDialog NOTIFY acceptDialogChanged)

public:
    enum Tab { Receive = 0, Send = 1 };
    Q_ENUM(Tab)

    explicit HomeController(QObject *parent = nullptr);
    // Leaves receiving mode and declines a request still being asked about: a device
    // without its home screen is not waiting for files. Abandons the scans of drops.
    ~HomeController() override;

    // This device as the start built it, and its code: discovery's record of this device
    // once it has one, so that a new address shows at once.
    DeviceRecord ownDevice() const { return m_ownDevice; }
    void setOwnDevice(const DeviceRecord &device);
    QString ownCode() const;

    int currentTab() const { return m_currentTab; }

    // Files waiting in the Send tab's banner for the user to tap a device: handed in by the
    // share intake, and dropped onto the screen.
    QList<FileSource> sharedFiles() const { return m_sharedFiles; }
    QList<FileSource> droppedFiles() const { return m_droppedFiles; }
    bool hasWaitingFiles() const { return !m_sharedFiles.isEmpty() || !m_droppedFiles.isEmpty(); }
    // Dropped items are being turned into files.
    bool isIndexingDrop() const { return m_isIndexingDrop; }
    // "2 shared files + 1 dropped file ready — tap a device to send"; empty with no files.
    QString bannerText() const;
    // "2 items could not be read": what the last hand-over of the share intake skipped,
    // shown with the banner until it closes; empty when nothing was skipped.
    QString intakeNotice() const { return m_intakeNotice; }
    // The banner's close button: the waiting files are discarded, unsent, and the notice goes.
    Q_INVOKABLE void closeBanner();
    // Opens the send screen for the peer, handing it every waiting file, shared first; the
    // banner is empty afterwards.
    Q_INVOKABLE void navigateToSend(const wendrift::DeviceRecord &peer);
    // The same for several peers at once; one peer alone gets the screen for one.
    Q_INVOKABLE void navigateToSendAll(const wendrift::DeviceGroup &peers);
    // A drag that carries files is over the screen.
    bool isDragHovering() const { return m_isDragHovering; }
    void setDragHovering(bool hovering);
    // Files and folders dropped onto the screen: while no transfer runs, the files they
    // stand for join the waiting dropped files, on the Send tab. Only local files count.
    Q_INVOKABLE void onGlobalDrop(const QList<QUrl> &items);
    // The incoming transfers under way: received, pending or in progress.
    TransferListModel *incomingTransfers() const { return m_incomingTransfers; }

    // True from the moment a request's dialog shows until its handling has ended.
    bool isAcceptDialogOpen() const { return m_isAcceptDialogOpen; }
    // The request the accept dialog asks about; nothing while no dialog is shown.
    IncomingRequestModel *acceptDialog() const { return m_acceptDialog; }

    // Shows the tab; the one already shown is left alone.
    Q_INVOKABLE void switchTab(int index);
    // The paged view settled on a page after a drag.
    Q_INVOKABLE void onPageChanged(int index);
    // The screen has been drawn once: take waiting shared files, follow the share intake,
    // and set the receiving mode of the tab then shown.
    Q_INVOKABLE void firstFrameDrawn();
    // Takes whatever waits in the share intake, and the count of items it could not read,
    // and shows the Send tab for them.
    void consumeShareIntent();

    // A peer asks to send: bring the Receive tab to the front and ask the user.
    void onIncomingRequest(const IncomingRequestPtr &request);

signals:
    void ownDeviceChanged();
    void currentTabChanged();
    void waitingFilesChanged();
    void acceptDialogChanged();
    void dragHoveringChanged();
    // Show a snack bar with this text for that long.
    void snackBarRequested(const QString &text, int durationMs);
    // Open the send screen for the peer with these files.
    void sendScreenRequested(const wendrift::DeviceRecord &peer,
                             const wendrift::FileSelection &files);
    // Open the send screen for these peers with these files.
    void groupSendScreenRequested(const wendrift::DeviceGroup &peers,
                                  const wendrift::FileSelection &files);
    // The user accepted and the records exist: open the receive screen for them.
    void receiveScreenRequested(const QString &senderName, const QStringList &transferIds);

private:
    void servicesReady(AppServices &services) override;
    void showTab(int index);
    // Announces this device as receiving while the Receive tab shows, or as the tray says
    // while the window is hidden there.
    void announceReceiving();
    QCoro::Task<> indexDrop(QStringList paths);
    void setIndexingDrop(bool indexing);
    // Tells a screen reader what the banner now shows, and what could not be read.
    void sayWaitingFiles();
    QCoro::Task<> showAcceptDialogAndNavigate(IncomingRequestPtr request);
    void setAcceptDialog(IncomingRequestModel *dialog, bool open);

    QPointer<DiscoveryService> m_discovery;
    QPointer<ShareIntentService> m_shareIntent;
    DeviceRecord m_ownDevice;
    int m_currentTab = Receive;
    QList<FileSource> m_sharedFiles;
    QList<FileSource> m_droppedFiles;
    QString m_intakeNotice;
    bool m_isIndexingDrop = false;
    bool m_isDragHovering = false;
    // Shared with every scan of a drop, so that the destructor can abandon them.
    const StopFlag m_stopScans = std::make_shared<std::atomic_bool>(false);
    bool m_drawn = false;
    TransferListModel *m_incomingTransfers = nullptr;
    bool m_isAcceptDialogOpen = false;
    IncomingRequestModel *m_acceptDialog = nullptr;
};

} // namespace wendrift
