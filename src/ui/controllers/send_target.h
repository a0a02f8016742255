#pragma once

#include "qmltypes.h"
#include "transfer/transfer_item.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class FileTransferService;
class TransferListModel;

// The properties of this type need it whole in the generated meta-object code.
Q_MOC_INCLUDE("models/transfer_list_model.h")

// How a send's transfers stand: whether each has ended, and how many arrived.
struct SendOutcome {
    bool allDone = false;      // there are transfers and each has ended, however it ended
    bool allCompleted = false; // once all have ended: every file arrived
    qsizetype sent = 0;
    qsizetype total = 0;

    static SendOutcome of(const QList<TransferItemPtr> &items);
    // "Sending Files", then "Transfer Complete" or "Transfer Interrupted".
    QString title() const;
    // Once all have ended, "k of n files sent"; empty before.
    QString subtitle() const;
    bool operator==(const SendOutcome &) const = default;
};

// One device of the send screen: the device, the transfers of the send to it, whether that
// send still runs and how it ended.
class SendTarget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by the send screen's controller")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString code READ code CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(wendrift::TransferListModel *items READ items CONSTANT)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    Q_PROPERTY(bool allDone READ allDone NOTIFY changed)
    Q_PROPERTY(bool allCompleted READ allCompleted NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    SendTarget(FileTransferService &transfers, DeviceInfo device, QObject *parent = nullptr);

    const DeviceInfo &device() const { return m_device; }
    QString name() const { return m_device.name; }
    QString code() const;
    QString icon() const;
    TransferListModel *items() const { return m_items; }
    const QStringList &ids() const { return m_ids; }

    bool isRunning() const { return m_isRunning; }
    bool allDone() const { return m_outcome.allDone; }
    bool allCompleted() const { return m_outcome.allCompleted; }
    QString title() const { return m_outcome.title(); }
    QString subtitle() const { return m_outcome.subtitle(); }
    // How the send to this device ended, for a screen reader: the device is named when the
    // screen sends to several.
    QString spokenOutcome(bool naming) const;

    void addItems(const QList<TransferItemPtr> &items);
    void setEnded();

signals:
    void changed();

private:
    void update();

    const DeviceInfo m_device;
    TransferListModel *m_items;
    QStringList m_ids;
    bool m_isRunning = true;
    SendOutcome m_outcome;
};

} // namespace wendrift
