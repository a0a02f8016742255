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
    connect(m_sessionItems, &QAbstractItemModel::dataChanged, this, &SendController::updateAllDone);
    connect(m_sessionItems, &QAbstractItemModel::rowsInserted, this,
            &SendController::updateAllDone);
    connect(m_sessionItems, &QAbstractItemModel::rowsRemoved, this, &SendController::updateAllDone);
    connect(m_sessionItems, &QAbstractItemModel::modelReset, this, &SendController::updateAllDone);
}

// Not compared first: records of one device are equal by identifier alone.
void SendController::setPeer(const DeviceRecord &peer) {
    m_peer = peer;
    emit peerChanged();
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

QString SendController::title() const {
    if (!m_allDone)
        return QStringLiteral("Sending Files");
    return m_allCompleted ? QStringLiteral("Transfer Complete")
                          : QStringLiteral("Transfer Interrupted");
}

QString SendController::subtitle() const {
    if (!m_allDone)
        return {};
    const QList<TransferItemPtr> items = m_sessionItems->items();
    const auto sent = std::count_if(items.begin(), items.end(), [](const TransferItemPtr &item) {
        return item->status == TransferStatus::completed;
    });
    return QStringLiteral("%1 of %2 files sent").arg(sent).arg(items.size());
}

QString SendController::targetText() const {
    return QStringLiteral("Sending to: ") + m_peer.name() + QStringLiteral("  ·  ") +
           deviceCode(m_peer.ip());
}

QString SendController::peerIcon() const {
    return deviceIcon(m_peer.platform());
}

bool SendController::canSend() const {
    return m_files->count() > 0;
}

QString SendController::sendButtonText() const {
    const int count = m_files->count();
    if (count == 0)
        return QStringLiteral("Select files first");
    if (count == 1)
        return QStringLiteral("Send File");
    return QStringLiteral("Send %1 Files").arg(count);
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
    run(askAndCancel(), "cancelling the send");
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

// The send never throws: failures and a cancel end up in the records' statuses.
QCoro::Task<> SendController::sendSelection() {
    if (!services() || !canSend() || phase() != Picking)
        co_return;
    m_isSendRunning = true;
    emit phaseChanged();

    // A named callback: g++ 12 destroys a temporary argument of a coroutine twice, which
    // would release the pointer inside it twice.
    const std::function<void(const QList<TransferItemPtr> &)> onItemsCreated =
        [self = QPointer<SendController>(this)](const QList<TransferItemPtr> &items) {
            if (self)
                self->addSessionItems(items);
        };
    co_await guarded(
        services()->transfers().sendFiles(m_files->files(), onItemsCreated, m_peer.info()));
    m_isSendRunning = false;
    m_isDone = true;
    emit phaseChanged();
    // Said after the screen has moved the focus to its Done button, so that it is heard last.
    services()->announcer()->say(m_sessionItems->outcome(title(), subtitle()));
}

QCoro::Task<> SendController::askAndCancel() {
    if (!services() || !m_isSendRunning || isAsking())
        co_return;
    const bool yes = co_await ask(&SendController::cancelConfirmationRequested);
    if (yes && m_isSendRunning)
        services()->transfers().cancelCurrentSend();
}

void SendController::sayFileCount() {
    const int count = m_files->count();
    services()->announcer()->say(count == 1 ? tr("1 file selected")
                                            : tr("%1 files selected").arg(count));
}

void SendController::addSessionItems(const QList<TransferItemPtr> &items) {
    for (const TransferItemPtr &item : items)
        m_sessionIds.append(item->id);
    m_sessionItems->setFilter(TransferListModel::withIds(m_sessionIds));
}

void SendController::updateAllDone() {
    if (!m_sessionItems)
        return;
    const QList<TransferItemPtr> items = m_sessionItems->items();
    const bool allDone = !items.isEmpty() &&
                         std::all_of(items.begin(), items.end(), [](const TransferItemPtr &item) {
                             return isFinished(item->status);
                         });
    const bool allCompleted =
        allDone && std::all_of(items.begin(), items.end(), [](const TransferItemPtr &item) {
            return item->status == TransferStatus::completed;
        });
    if (allDone == m_allDone && allCompleted == m_allCompleted)
        return;
    m_allDone = allDone;
    m_allCompleted = allCompleted;
    emit allDoneChanged();
}

} // namespace wendrift
