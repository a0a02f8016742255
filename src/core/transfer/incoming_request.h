#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace wendrift {

// One file announced in a transfer header.
struct FileEntry {
    QString name;
    qint64 size = 0;

    bool operator==(const FileEntry &) const = default;
};

// The bytes the files announce together.
qint64 totalSize(const QList<FileEntry> &files);

// A peer's request waiting for the user's answer. The first answer wins; later ones
// are ignored. The request ends without an answer when its connection goes away, and
// finishes when its connection has ended.
//
// A request the sender's device policy accepts automatically is raised like any other, so
// that hosts show the receive, but they do not ask: the service accepts it right after they
// have seen it, unless one of them turned it away or answered it first.
class IncomingRequest : public QObject {
    Q_OBJECT
public:
    IncomingRequest(QString senderName, QList<FileEntry> files, QString peerIp = {},
                    QString deviceId = {}, bool autoAccepted = false);

    const QString senderName;
    const QList<FileEntry> files;
    const QString peerIp;
    // The device whose beacons come from the sender's address; empty when none does.
    const QString deviceId;
    const bool autoAccepted;

    qint64 totalSize() const;

    std::optional<bool> decision() const { return m_decision; }
    std::optional<QStringList> transferIds() const { return m_transferIds; }
    bool isGone() const { return m_gone; }
    bool isDeclinedByUser() const { return m_declinedByUser; }

    void accept();
    // The user's no: the sender's next requests are not put to the user for a while.
    void decline();
    // Turned away without the user's say: another request is under way, or we are going.
    void reject();
    void reportTransferIds(const QStringList &ids);
    // The connection closed before an answer: the request counts as declined.
    void markGone();
    // The connection of this request has ended and everything about it is settled.
    void markFinished();
    bool isFinished() const { return m_finished; }

signals:
    void decided(bool accepted);
    void transferIdsReported(const QStringList &ids);
    void gone();
    void finished();

private:
    void decide(bool accepted);

    std::optional<bool> m_decision;
    std::optional<QStringList> m_transferIds;
    bool m_gone = false;
    bool m_declinedByUser = false;
    bool m_finished = false;
};

using IncomingRequestPtr = std::shared_ptr<IncomingRequest>;

} // namespace wendrift
