#include "controllers/send_controller.h"

#include "controllers/app_services.h"
#include "identity/identity.h"
#include "models/device_icon.h"
#include "models/file_list_model.h"
#include "models/transfer_list_model.h"
#include "support/format.h"
#include "transfer/file_transfer_service.h"

#include <QPointer>

#include <atomic>
#include <functional>

namespace wendrift {

SendController::SendController(QObject *parent)
    : ScreenController(parent), m_files(new FileListModel(this)),
      m_stopIndexing(std::make_shared<std::atomic_bool>(false)) {
    connect(m_files, &FileListModel::countChanged, this, &SendController::canSendChanged);
}

SendController::~SendController() {
    m_stopIndexing->store(true);
}

void SendController::servicesReady(AppServices &services) {
    m_sessionItems =
        new TransferListModel(services.transfers(), TransferListModel::withIds(m_sessionIds), this);
    // The title follows what the cards show, when they show it.
    connect(m_sessionItems, &TransferListModel::synced, this, &SendController::updateAllDone);
}

// Not compared first: records of one device are equal by identifier alone.
void SendController::setPeer(const DeviceRecord &peer) {
    m_peer = peer;
    emit peerChanged();
}

void SendController::setPeers(const DeviceGroup &peers) {
    m_peers = peers;
    emit peerChanged();
}

QQmlListProperty<SendTarget> SendController::targets() {
    return QQmlListProperty<SendTarget>(this, &m_targets);
}

void SendController::setInitialFiles(const FileSelection &files) {
    m_initialFiles = files;
    m_files->appendNew(files.files());
    emit initialFilesChanged();
}

SendController::Phase SendController::phase() const {
    if (m_isSendRunning)
        return Sending;
    return m_isDone ? Done : Picking;
}

QString SendController::targetText() const {
    if (!sendsToSeveral())
        return tr("Sending to: %1  ·  %2").arg(m_peer.name(), deviceCode(m_peer.ip()));
    QStringList names;
    for (const DeviceInfo &device : m_peers.devices())
        names.append(device.name);
    return tr("Sending to: %1").arg(names.join(QStringLiteral(", ")));
}

QString SendController::peerIcon() const {
    return sendsToSeveral() ? QStringLiteral("devices") : deviceIcon(m_peer.platform());
}

bool SendController::canSend() const {
    return m_files->count() > 0;
}

QString SendController::sendButtonText() const {
    const int count = m_files->count();
    if (count == 0)
        return tr("Select files first");
    if (count == 1)
        return tr("Send File");
    return tr("Send %n Files", nullptr, count);
}

void SendController::pickFiles(bool append) {
    run(pick(append), "picking files");
}

void SendController::onDropDone(const QList<QUrl> &urls) {
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (!paths.isEmpty())
        run(addDropped(paths), "adding dropped files");
}

void SendController::send() {
    run(sendSelection(), "send");
}

void SendController::cancel() {
    run(askAndCancel(nullptr), "cancelling the send");
}

void SendController::cancelTarget(int index) {
    if (index >= 0 && index < m_targets.size())
        run(askAndCancel(m_targets[index]), "cancelling a send");
}

void SendController::leave() {
    if (!m_isSendRunning)
        emit closeRequested();
}

// One dialog at a time: a second request while it is open is ignored.
QCoro::Task<> SendController::pick(bool append) {
    if (!services() || !services()->platform().filePicker || m_isPicking || phase() != Picking)
        co_return;
    m_isPicking = true;
    const QList<FileSource> picked =
        co_await guarded(services()->platform().filePicker->pickFiles());
    m_isPicking = false;
    if (picked.isEmpty() || phase() != Picking)
        co_return;
    if (append)
        m_files->appendNew(picked);
    else
        m_files->replace(picked);
    sayFileCount();
}

// Indexing runs off the event loop; closing the screen abandons it.
QCoro::Task<> SendController::addDropped(QStringList paths) {
    const FoundFiles found =
        co_await guarded(scanItemsInBackground(std::move(paths), m_stopIndexing));
    if (phase() != Picking)
        co_return;
    m_files->appendNew(found.files);
    if (found.unreadable > 0)
        emit noticeRequested(unreadableNotice(found.unreadable));
    else
        sayFileCount();
}

// The sends never throw: failures and a cancel end up in the records' statuses.
QCoro::Task<> SendController::sendSelection() {
    if (!services() || !canSend() || phase() != Picking)
        co_return;
    const QList<DeviceInfo> devices =
        m_peers.count() > 0 ? m_peers.devices() : QList<DeviceInfo>{m_peer.info()};
    for (const DeviceInfo &device : devices)
        m_targets.append(new SendTarget(services()->transfers(), device, this));
    emit targetsChanged();
    m_runningSends = int(m_targets.size());
    m_isSendRunning = true;
    emit phaseChanged();
    for (SendTarget *target : std::as_const(m_targets))
        run(sendTo(target), "send");
}

// Each device gets a send of its own, which reads the files anew.
QCoro::Task<> SendController::sendTo(SendTarget *target) {
    // A named callback: g++ 12 destroys a temporary argument of a coroutine twice, which
    // would release the pointer inside it twice.
    const std::function<void(const QList<TransferItemPtr> &)> onItemsCreated =
        [self = QPointer<SendController>(this), target](const QList<TransferItemPtr> &items) {
            if (self)
                self->addSessionItems(target, items);
        };
    co_await guarded(
        services()->transfers().sendFiles(m_files->files(), onItemsCreated, target->device()));
    target->setEnded();
    if (--m_runningSends == 0) {
        m_isSendRunning = false;
        m_isDone = true;
        emit phaseChanged();
    }
    // The last is said after the screen has moved the focus to its Done button, so that it
    // is heard last.
    services()->announcer()->say(target->spokenOutcome(sendsToSeveral()));
}

QCoro::Task<> SendController::askAndCancel(SendTarget *target) {
    if (!services() || !m_isSendRunning || isAsking() || (target && !target->isRunning()))
        co_return;
    const bool yes = co_await ask(&SendController::cancelConfirmationRequested);
    if (yes && m_isSendRunning)
        services()->transfers().cancelSend(target ? target->ids() : m_sessionIds);
}

void SendController::sayFileCount() {
    const int count = m_files->count();
    services()->announcer()->say(count == 1 ? tr("1 file selected")
                                            : tr("%n files selected", nullptr, count));
}

void SendController::addSessionItems(SendTarget *target, const QList<TransferItemPtr> &items) {
    target->addItems(items);
    for (const TransferItemPtr &item : items)
        m_sessionIds.append(item->id);
    m_sessionItems->setFilter(TransferListModel::withIds(m_sessionIds));
}

void SendController::updateAllDone() {
    if (!m_sessionItems)
        return;
    const SendOutcome outcome = SendOutcome::of(m_sessionItems->items());
    // The counts change while files move; what is shown changes only at the end.
    const bool ended =
        outcome.allDone != m_outcome.allDone || outcome.allCompleted != m_outcome.allCompleted;
    m_outcome = outcome;
    if (ended)
        emit allDoneChanged();
}

} // namespace wendrift
