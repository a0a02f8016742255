/*
 * Turns the list of one request's transfers into header state: update() adds up the rows and
 * caches the totals, from which phase() and the texts are derived on demand. It runs when the
 * services arrive, when the ids change and after each sync of the list. The ids may be set before
 * or after the services; either way the list ends up filtered by them.
 */
#include "controllers/receive_controller.h"

#include "controllers/app_services.h"
#include "models/transfer_list_model.h"
#include "transfer/file_transfer_service.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace wendrift {

ReceiveController::ReceiveController(QObject *parent) : ScreenController(parent) {}

void ReceiveController::servicesReady(AppServices &services) {
    m_transfers = new TransferListModel(services.transfers(),
                                        TransferListModel::withIds(m_transferIds), this);
    // The header follows what the cards show, when they show it: once for all the rows a
    // notification changed, as it adds up every row.
    connect(m_transfers, &TransferListModel::synced, this, &ReceiveController::update);
    update();
}

void ReceiveController::setSenderName(const QString &name) {
    if (name == m_senderName)
        return;
    m_senderName = name;
    emit changed();
}

void ReceiveController::setTransferIds(const QStringList &ids) {
    if (ids == m_transferIds)
        return;
    m_transferIds = ids;
    // Without services there is no list yet; servicesReady builds it with the ids stored here.
    if (m_transfers)
        m_transfers->setFilter(TransferListModel::withIds(m_transferIds));
    // Emitted even if update() finds the totals unchanged, because the texts also count the ids.
    emit changed();
    update();
}

ReceiveController::Phase ReceiveController::phase() const {
    if (!m_allDone)
        return Receiving;
    return m_allCompleted ? Complete : Interrupted;
}

QString ReceiveController::title() const {
    switch (phase()) {
    case Receiving:
        return tr("Receiving Files");
    case Complete:
        return tr("Transfer Complete");
    case Interrupted:
        return tr("Transfer Interrupted");
    }
    return {};
}

QString ReceiveController::subtitle() const {
    if (phase() == Receiving)
        return tr("From %1").arg(m_senderName);
    // The number of ids selects the plural and fills %n; the completed count then fills %1.
    return tr("%1 of %n files received", nullptr, int(m_transferIds.size())).arg(m_completedCount);
}

QString ReceiveController::countText() const {
    return tr("%1 / %n files", nullptr, int(m_transferIds.size())).arg(m_completedCount);
}

QString ReceiveController::percentText() const {
    // Rounds to the nearest whole percent: 0.424 gives 42%, and 0.996 already gives 100% with
    // bytes outstanding.
    return QString::number(std::lround(m_fraction * 100)) + QLatin1Char('%');
}

void ReceiveController::leave() {
    if (m_allDone)
        emit closeRequested();
    else
        emit cancelConfirmationRequested();
}

void ReceiveController::cancelTransfer() {
    if (services())
        services()->transfers().cancelReceive(m_transferIds);
}

void ReceiveController::openFile(const QString &path) {
    if (services() && services()->platform().opener && !path.isEmpty())
        services()->platform().opener->open(path);
}

void ReceiveController::update() {
    if (!m_transfers)
        return;
    const QList<TransferItemPtr> session = m_transfers->items();
    qint64 received = 0;
    qint64 announced = 0;
    int completed = 0;
    // An empty list does not count as ended, so the phase stays Receiving while no records match.
    bool allEnded = !session.isEmpty();
    for (const TransferItemPtr &item : session) {
        received += item->bytesTransferred;
        announced += item->fileSize;
        completed += item->status == TransferStatus::completed ? 1 : 0;
        allEnded = allEnded && isFinished(item->status);
    }
    // Avoids dividing by zero and caps the result at 1: 150 of 200 bytes give 0.75, 210 of 200
    // give 1.
    const double fraction =
        announced < 1 ? 0.0 : std::clamp(double(received) / double(announced), 0.0, 1.0);
    const bool allCompleted = completed == session.size();
    if (allEnded == m_allDone && allCompleted == m_allCompleted && completed == m_completedCount &&
        fraction == m_fraction)
        return;
    // Taken from the old m_allDone before it is overwritten, so the outcome is said on the change
    // to ended, not at every later update.
    const bool justEnded = allEnded && !m_allDone;
    m_allDone = allEnded;
    m_allCompleted = allCompleted;
    m_completedCount = completed;
    m_fraction = fraction;
    emit changed();
    // Said after the screen has moved the focus to its Done button, so that it is heard last.
    if (justEnded && services())
        services()->announcer()->say(m_transfers->outcome(title(), subtitle()));
}

} // namespace wendrift
