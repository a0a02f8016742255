#pragma once

#include "transfer/incoming_request.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class DevicePolicies;
enum class ReceivePolicy;

// A peer's request as the accept dialog shows it: the texts of the dialog and one row per
// announced file (a request may announce many thousands, so the list is a model the view
// draws lazily). The dialog answers through accept() and decline(); the first answer wins.
// When the sender's device is known, the answer can also become the device's policy:
// alwaysAccept() and blockDevice() store it and accept or decline this request.
class IncomingRequestModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by the home screen's controller")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString senderName READ senderName CONSTANT)
    Q_PROPERTY(QString totalText READ totalText CONSTANT)
    Q_PROPERTY(QString question READ question CONSTANT)
    Q_PROPERTY(QString freeSpaceWarning READ freeSpaceWarning CONSTANT)
    Q_PROPERTY(int fileCount READ fileCount CONSTANT)
    Q_PROPERTY(QString fileNames READ fileNames CONSTANT)
    Q_PROPERTY(bool deviceKnown READ deviceKnown CONSTANT)

public:
    enum Role { NameRole = Qt::UserRole + 1, SizeLabelRole };

    // freeSpaceWarning: what the save folder lacks for the request when it is shown, if
    // anything ("Not enough free space: …").
    // policies: where alwaysAccept() and blockDevice() store the device's policy; without
    // them the dialog offers neither.
    explicit IncomingRequestModel(IncomingRequestPtr request, QString freeSpaceWarning = {},
                                  DevicePolicies *policies = nullptr, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "Incoming File", or "Incoming Files (N)".
    QString title() const;
    QString senderName() const { return m_request->senderName; }
    // "3 files  ·  4.52 MB"
    QString totalText() const;
    // "Do you want to receive this file?" / "… these files?"
    QString question() const;
    // Empty when the save folder has room; accepting stays possible either way.
    QString freeSpaceWarning() const { return m_freeSpaceWarning; }
    int fileCount() const { return int(m_request->files.size()); }
    // The first files by name and size, and how many more there are, for a screen reader:
    // "a.mov, 4.00 MB; notes.txt, 14 B; and 3 more".
    QString fileNames() const;

    // Whether the sender's device is known by its beacons, so that a policy can be kept for it.
    bool deviceKnown() const { return m_policies && !m_request->deviceId.isEmpty(); }

    const IncomingRequestPtr &request() const { return m_request; }

    Q_INVOKABLE void accept();
    Q_INVOKABLE void decline();
    // Trusts the device from now on and accepts this request; a policy that cannot be stored
    // is logged, and the request is answered all the same.
    Q_INVOKABLE void alwaysAccept();
    // Blocks the device from now on and declines this request.
    Q_INVOKABLE void blockDevice();

private:
    void keepPolicy(ReceivePolicy policy);

    IncomingRequestPtr m_request;
    QPointer<DevicePolicies> m_policies;
    QString m_freeSpaceWarning;
};

} // namespace wendrift
