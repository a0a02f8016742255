#pragma once

#include "controllers/screen_controller.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class TransferListModel;

// The property of this type needs it whole in the generated meta-object code.
Q_MOC_INCLUDE("models/transfer_list_model.h")

// The history screen: the transfers that have ended, newest first, and the removing of one
// record or, after asking, of all of them. The coordinator persists and notifies; the list
// follows it row by row.
class HistoryController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wendrift::TransferListModel *transfers READ transfers NOTIFY servicesAttached)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    explicit HistoryController(QObject *parent = nullptr);

    // The completed, failed and cancelled transfers, in the coordinator's order.
    TransferListModel *transfers() const { return m_transfers; }
    bool isEmpty() const { return m_isEmpty; }

    // Removes one record at once, without asking.
    Q_INVOKABLE void remove(const QString &id);
    // Asks whether to clear the whole history (clearConfirmationRequested) and clears it
    // when the answer is yes. Nothing while the history is empty or the question is open.
    Q_INVOKABLE void clearAll();
    // The answer to the question; the first answer counts.
    Q_INVOKABLE void answerClear(bool yes) { answer(yes); }
    // The question's dialog has closed: a no, unless its confirmation follows.
    Q_INVOKABLE void clearDialogClosed() { questionClosed(); }

signals:
    void isEmptyChanged();
    void clearConfirmationRequested();

private:
    void servicesReady(AppServices &services) override;
    void updateEmpty();
    QCoro::Task<> askAndClear();

    TransferListModel *m_transfers = nullptr;
    bool m_isEmpty = true;
};

} // namespace wendrift
