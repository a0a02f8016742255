#pragma once

#include "controllers/question.h"
#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class AppServices;
class TransferListModel;

// The property of this type needs it whole in the generated meta-object code.
Q_MOC_INCLUDE("models/transfer_list_model.h")

// The history screen: the transfers that have ended, newest first, and the removing of one
// record or, after asking, of all of them. The coordinator persists and notifies; the list
// follows it row by row.
class HistoryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wendrift::AppServices *services READ services WRITE setServices NOTIFY
                   servicesChanged REQUIRED)
    Q_PROPERTY(wendrift::TransferListModel *transfers READ transfers NOTIFY servicesChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    explicit HistoryController(QObject *parent = nullptr);
    // A question still open ends as a no, so that its wait does not outlive the screen.
    ~HistoryController() override;

    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);

    // The completed, failed and cancelled transfers, in the coordinator's order.
    TransferListModel *transfers() const { return m_transfers; }
    bool isEmpty() const { return m_isEmpty; }

    // Removes one record at once, without asking.
    Q_INVOKABLE void remove(const QString &id);
    // Asks whether to clear the whole history (clearConfirmationRequested) and clears it
    // when the answer is yes. Nothing while the history is empty or the question is open.
    Q_INVOKABLE void clearAll();
    // The answer to the question; the first answer counts.
    Q_INVOKABLE void answerClear(bool yes);
    // The question's dialog has closed, which answers no unless the confirmation that
    // closed it is reported right after (a dialog closes before it reports it).
    Q_INVOKABLE void clearDialogClosed();

signals:
    void servicesChanged();
    void isEmptyChanged();
    void clearConfirmationRequested();

private:
    void updateEmpty();
    QCoro::Task<> askAndClear();

    AppServices *m_services = nullptr;
    TransferListModel *m_transfers = nullptr;
    bool m_isEmpty = true;
    QPointer<Question> m_question;
};

} // namespace wendrift
