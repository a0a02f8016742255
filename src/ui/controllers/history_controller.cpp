/*
 * Shows the finished transfers through a filtered list model and lets the user remove one or,
 * after a confirmation, clear them all. The model's count drives isEmpty, which also decides
 * whether clearing asks at all.
 */
#include "controllers/history_controller.h"

#include "controllers/app_services.h"
#include "models/transfer_list_model.h"
#include "transfer/file_transfer_service.h"

namespace wendrift {

HistoryController::HistoryController(QObject *parent) : ScreenController(parent) {}

void HistoryController::servicesReady(AppServices &services) {
    m_transfers = new TransferListModel(
        services.transfers(), {[](const TransferItem &item) { return isFinished(item.status); }},
        this);
    connect(m_transfers, &TransferListModel::countChanged, this, &HistoryController::updateEmpty);
    // The signal reports only later changes, so the count the model starts with is taken here.
    updateEmpty();
}

void HistoryController::remove(const QString &id) {
    if (services())
        services()->transfers().removeTransfer(id);
}

void HistoryController::clearAll() {
    run(askAndClear(), "clearing the history");
}

void HistoryController::updateEmpty() {
    const bool empty = m_transfers->count() == 0;
    if (empty == m_isEmpty)
        return;
    m_isEmpty = empty;
    emit isEmptyChanged();
}

QCoro::Task<> HistoryController::askAndClear() {
    // Nothing to clear, or a question still open, ends the request, so repeated calls do not stack
    // up confirmations.
    if (isEmpty() || isAsking())
        co_return;
    const bool yes = co_await ask(&HistoryController::clearConfirmationRequested);
    if (yes)
        services()->transfers().clearAll();
}

} // namespace wendrift
