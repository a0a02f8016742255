#include "controllers/history_controller.h"

#include "controllers/app_services.h"
#include "controllers/still_shown.h"
#include "models/transfer_list_model.h"
#include "support/detached.h"
#include "transfer/file_transfer_service.h"

#include <QCoroSignal>
#include <QTimer>

namespace wendrift {

HistoryController::HistoryController(QObject *parent) : QObject(parent) {}

HistoryController::~HistoryController() {
    answer(m_question, false);
}

void HistoryController::setServices(AppServices *services) {
    if (m_services || !services)
        return;
    m_services = services;
    m_transfers = new TransferListModel(
        services->transfers(), [](const TransferItem &item) { return isFinished(item.status); },
        this);
    connect(m_transfers, &TransferListModel::countChanged, this, &HistoryController::updateEmpty);
    emit servicesChanged();
    updateEmpty();
}

void HistoryController::remove(const QString &id) {
    if (m_services)
        m_services->transfers().removeTransfer(id);
}

void HistoryController::clearAll() {
    runDetached(askAndClear(), "clearing the history");
}

void HistoryController::answerClear(bool yes) {
    answer(m_question, yes);
}

void HistoryController::clearDialogClosed() {
    QTimer::singleShot(0, this, [this] { answerClear(false); });
}

void HistoryController::updateEmpty() {
    const bool empty = m_transfers->count() == 0;
    if (empty == m_isEmpty)
        return;
    m_isEmpty = empty;
    emit isEmptyChanged();
}

QCoro::Task<> HistoryController::askAndClear() {
    if (isEmpty() || m_question)
        co_return;
    const StillShown shown(this);
    auto *question = new Question;
    m_question = question;
    emit clearConfirmationRequested();
    const bool yes = co_await qCoro(question, &Question::answered);
    question->deleteLater();
    if (!shown)
        co_return;
    if (yes)
        m_services->transfers().clearAll();
}

} // namespace wendrift
