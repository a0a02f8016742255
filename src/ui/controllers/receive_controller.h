#pragma once

#include "controllers/screen_controller.h"

#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class TransferListModel;

// The property of this type needs it whole in the generated meta-object code.
Q_MOC_INCLUDE("models/transfer_list_model.h")

// The receive screen of one accepted request: its transfers, the header state with its
// texts, the overall progress, and the ways of leaving. Everything shown is derived from the
// coordinator's records each time they change; nothing moves the screen back to receiving
// once all its transfers have ended.
class ReceiveController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName NOTIFY changed)
    Q_PROPERTY(QStringList transferIds READ transferIds WRITE setTransferIds NOTIFY changed)
    Q_PROPERTY(wendrift::TransferListModel *transfers READ transfers NOTIFY servicesAttached)
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(bool allDone READ allDone NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)

public:
    enum Phase { Receiving, Complete, Interrupted };
    Q_ENUM(Phase)

    explicit ReceiveController(QObject *parent = nullptr);

    QString senderName() const { return m_senderName; }
    void setSenderName(const QString &name);
    QStringList transferIds() const { return m_transferIds; }
    void setTransferIds(const QStringList &ids);

    // This request's transfers, in the coordinator's order.
    TransferListModel *transfers() const { return m_transfers; }

    Phase phase() const;
    // Every transfer of the request has ended (and there is at least one).
    bool allDone() const { return m_allDone; }
    // "Receiving Files", "Transfer Complete" or "Transfer Interrupted".
    QString title() const;
    // "From <sender>" while receiving, then "2 of 3 files received".
    QString subtitle() const;
    // Bytes received over bytes announced, 0..1; 0 when nothing was announced.
    double fraction() const { return m_fraction; }
    // "1 / 3 files"
    QString countText() const;
    // "42%"
    QString percentText() const;

    // The back arrow, the system's back request or the bottom button: closes the screen
    // once all has ended, else asks whether to cancel.
    Q_INVOKABLE void leave();
    // The user confirmed the cancel: this request's receive stops, even when another one
    // started after it.
    Q_INVOKABLE void cancelTransfer();
    // Hands a received file to the desktop's default application, without waiting.
    Q_INVOKABLE void openFile(const QString &path);

signals:
    void changed();
    void closeRequested();
    void cancelConfirmationRequested();

private:
    void servicesReady(AppServices &services) override;
    void update();

    TransferListModel *m_transfers = nullptr;
    QString m_senderName;
    QStringList m_transferIds;
    bool m_allDone = false;
    bool m_allCompleted = false;
    int m_completedCount = 0;
    double m_fraction = 0;
};

} // namespace wendrift
