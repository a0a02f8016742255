#include "controllers/home_controller.h"

#include "controllers/app_services.h"
#include "core_services.h"
#include "discovery/discovery_service.h"
#include "files/share_intent_service.h"
#include "identity/identity.h"
#include "models/incoming_request_model.h"
#include "models/transfer_list_model.h"
#include "settings/settings_service.h"
#include "support/format.h"
#include "support/logging.h"
#include "support/wakeup.h"
#include "transfer/file_transfer_service.h"
#include "transfer/free_space.h"

#include <QSet>

namespace wendrift {

namespace {

constexpr int refusedDropMessageMs = 3000;
constexpr int emptyDropMessageMs = 2000;

} // namespace

HomeController::HomeController(QObject *parent) : ScreenController(parent) {}

HomeController::~HomeController() {
    m_stopScans->store(true);
    if (m_discovery)
        m_discovery->setReceivingMode(false);
    // The handling waiting for the answer wakes from the event loop, once this controller is
    // gone, and ends.
    if (m_acceptDialog)
        m_acceptDialog->request()->reject();
}

void HomeController::servicesReady(AppServices &services) {
    m_discovery = &services.discovery();
    m_shareIntent = &services.shareIntent();
    const auto incoming = [](const TransferItem &item) {
        return item.direction == TransferDirection::receiving && item.isActive();
    };
    m_incomingTransfers = new TransferListModel(services.transfers(), {incoming}, this);
    connect(&services.transfers(), &FileTransferService::incomingRequest, this,
            &HomeController::onIncomingRequest);
    connect(m_discovery, &DiscoveryService::changed, this, &HomeController::ownDeviceChanged);
    connect(&services, &AppServices::backgroundReceivingChanged, this,
            &HomeController::announceReceiving);
    // Requests that came while the window was still starting are asked now.
    for (const IncomingRequestPtr &waiting : services.transfers().unansweredRequests())
        onIncomingRequest(waiting);
}

void HomeController::setOwnDevice(const DeviceRecord &device) {
    if (device == m_ownDevice)
        return;
    m_ownDevice = device;
    emit ownDeviceChanged();
}

QString HomeController::ownCode() const {
    const std::optional<DeviceInfo> announced =
        m_discovery ? m_discovery->selfDevice() : std::nullopt;
    return deviceCode(announced ? announced->ip : m_ownDevice.ip());
}

void HomeController::switchTab(int index) {
    if (index == m_currentTab)
        return;
    showTab(index);
}

void HomeController::onPageChanged(int index) {
    // A page change that the animation of switchTab caused lands here with the tab it set.
    if (index == m_currentTab)
        return;
    showTab(index);
}

void HomeController::showTab(int index) {
    m_currentTab = index;
    emit currentTabChanged();
    // The focus stays where it was, on a tab or elsewhere: the switch is said instead.
    if (services())
        services()->announcer()->say(index == Receive ? tr("Receive tab") : tr("Send tab"));
    announceReceiving();
}

void HomeController::announceReceiving() {
    if (!m_discovery)
        return;
    const std::optional<bool> background =
        services() ? services()->backgroundReceiving() : std::nullopt;
    m_discovery->setReceivingMode(background.value_or(m_currentTab == Receive));
}

void HomeController::firstFrameDrawn() {
    if (m_drawn)
        return;
    m_drawn = true;
    consumeShareIntent();
    if (m_shareIntent)
        connect(m_shareIntent, &ShareIntentService::changed, this,
                &HomeController::consumeShareIntent);
    announceReceiving();
}

void HomeController::consumeShareIntent() {
    if (!m_shareIntent)
        return;
    const int unreadable = m_shareIntent->consumeUnreadableItemCount();
    const QList<FileSource> files = m_shareIntent->consumePendingFileSources();
    if (files.isEmpty() && unreadable == 0)
        return;
    // A second hand-off adds to the files still waiting.
    m_sharedFiles.append(newFiles(m_sharedFiles, files));
    m_intakeNotice = unreadableNotice(unreadable);
    emit waitingFilesChanged();
    switchTab(Send);
    sayWaitingFiles();
}

void HomeController::sayWaitingFiles() {
    if (!services())
        return;
    services()->announcer()->say(bannerText());
    services()->announcer()->say(m_intakeNotice);
}

QString HomeController::bannerText() const {
    if (!hasWaitingFiles())
        return {};
    const int shared = int(m_sharedFiles.size());
    const int dropped = int(m_droppedFiles.size());
    if (dropped == 0)
        return tr("%n shared file(s) ready — tap a device to send", nullptr, shared);
    if (shared == 0)
        return tr("%n dropped file(s) ready — tap a device to send", nullptr, dropped);
    //: Files handed in and files dropped, both waiting: "2 shared files + 1 dropped file".
    return tr("%1 + %2 ready — tap a device to send")
        .arg(tr("%n shared file(s)", nullptr, shared), tr("%n dropped file(s)", nullptr, dropped));
}

void HomeController::closeBanner() {
    if (!hasWaitingFiles() && m_intakeNotice.isEmpty())
        return;
    m_sharedFiles.clear();
    m_droppedFiles.clear();
    m_intakeNotice.clear();
    emit waitingFilesChanged();
}

void HomeController::navigateToSend(const DeviceRecord &peer) {
    const FileSelection files(m_sharedFiles + m_droppedFiles);
    closeBanner();
    emit sendScreenRequested(peer, files);
}

void HomeController::navigateToSendAll(const DeviceGroup &peers) {
    // One device checked is the send to one device.
    if (peers.count() == 1) {
        navigateToSend(DeviceRecord(peers.devices().first()));
        return;
    }
    const FileSelection files(m_sharedFiles + m_droppedFiles);
    closeBanner();
    emit groupSendScreenRequested(peers, files);
}

void HomeController::setDragHovering(bool hovering) {
    if (hovering == m_isDragHovering)
        return;
    m_isDragHovering = hovering;
    emit dragHoveringChanged();
}

void HomeController::setIndexingDrop(bool indexing) {
    if (indexing == m_isIndexingDrop)
        return;
    m_isIndexingDrop = indexing;
    emit waitingFilesChanged();
}

void HomeController::onGlobalDrop(const QList<QUrl> &items) {
    QStringList paths;
    for (const QUrl &item : items) {
        if (item.isLocalFile())
            paths << item.toLocalFile();
    }
    run(indexDrop(paths), "indexing dropped files");
}

// The drop is refused while a transfer runs; otherwise the Send tab shows the scan, which
// runs on a worker so that the window stays responsive, and then its files.
QCoro::Task<> HomeController::indexDrop(QStringList paths) {
    setDragHovering(false);
    if (paths.isEmpty())
        co_return;
    const FileTransferService &transfers = services()->transfers();
    if (transfers.isSending()) {
        emit snackBarRequested(tr("A send is already in progress. Cancel it first."),
                               refusedDropMessageMs);
        co_return;
    }
    if (transfers.isReceiving()) {
        emit snackBarRequested(tr("A file is being received. Wait for it to complete."),
                               refusedDropMessageMs);
        co_return;
    }
    setIndexingDrop(true);
    switchTab(Send);

    const FoundFiles found = co_await guarded(scanItemsInBackground(paths, m_stopScans));
    m_isIndexingDrop = false;
    m_intakeNotice = unreadableNotice(found.unreadable);
    if (found.files.isEmpty() && found.unreadable == 0) {
        emit waitingFilesChanged();
        emit snackBarRequested(tr("No files found in the dropped items."), emptyDropMessageMs);
        co_return;
    }
    // Files already waiting are not added again; the files of one drop are all added.
    QSet<QString> waiting;
    for (const FileSource &file : std::as_const(m_droppedFiles))
        waiting.insert(file.path.value_or(QString()));
    for (const FileSource &file : found.files) {
        if (!waiting.contains(file.path.value_or(QString())))
            m_droppedFiles.append(file);
    }
    emit waitingFilesChanged();
    sayWaitingFiles();
}

void HomeController::onIncomingRequest(const IncomingRequestPtr &request) {
    if (m_currentTab != Receive)
        switchTab(Receive);
    run(showAcceptDialogAndNavigate(request), "incoming request");
}

// One request at a time: asked in the dialog, then, once accepted, the receive screen for
// its records. Requests that come meanwhile are declined at once.
QCoro::Task<> HomeController::showAcceptDialogAndNavigate(IncomingRequestPtr request) {
    if (m_isAcceptDialogOpen) {
        request->reject();
        co_return;
    }
    // A trusted device's request is accepted by the service as this returns: no dialog.
    IncomingRequestModel *dialog = nullptr;
    if (request->autoAccepted) {
        services()->announcer()->say(tr("Receiving %n file(s) from %1, a trusted device", nullptr,
                                        int(request->files.size()))
                                         .arg(request->senderName));
    } else {
        qCInfo(lcApp).noquote() << "[Home] Asking whether to receive" << request->files.size()
                                << "file(s) from" << replaceControlCharacters(request->senderName);
        dialog = new IncomingRequestModel(
            request,
            freeSpaceWarningFor(services()->settings().effectiveSaveDirectory(),
                                request->totalSize()),
            &services()->core().devicePolicies(), this);
    }
    setAcceptDialog(dialog, true);

    // The dialog answers, or the sender leaves, which counts as no.
    if (!request->decision())
        co_await guarded(nextEmission(request.get(), &IncomingRequest::decided));
    setAcceptDialog(nullptr, *request->decision());
    if (dialog)
        dialog->deleteLater();
    if (!*request->decision()) {
        if (!request->isDeclinedByUser())
            services()->announcer()->say(
                tr("The request from %1 was withdrawn.").arg(request->senderName));
        co_return;
    }

    // The records of an accepted request normally exist before the dialog has closed; ids
    // that come too late are left to the Receive tab.
    std::optional<QStringList> ids = request->transferIds();
    if (!ids) {
        co_await guarded(nextEmission(request.get(), &IncomingRequest::transferIdsReported,
                                      services()->config().timings.transferIdsWait));
        ids = request->transferIds();
    }
    if (ids && !ids->isEmpty())
        emit receiveScreenRequested(request->senderName, *ids);
    setAcceptDialog(nullptr, false);
}

void HomeController::setAcceptDialog(IncomingRequestModel *dialog, bool open) {
    if (dialog == m_acceptDialog && open == m_isAcceptDialogOpen)
        return;
    m_acceptDialog = dialog;
    m_isAcceptDialogOpen = open;
    emit acceptDialogChanged();
}

} // namespace wendrift
