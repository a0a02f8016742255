/*
 * Keeps a request's answer, transfer ids and end states, each set once and announced by a signal.
 * State is stored before its signal goes out, so a slot that calls back in finds it set and the
 * repeat does nothing.
 */
#include "transfer/incoming_request.h"

#include <utility>

namespace wendrift {

IncomingRequest::IncomingRequest(QString senderName, QList<FileEntry> files, QString peerIp,
                                 QString deviceId, bool autoAccepted)
    : senderName(std::move(senderName)), files(std::move(files)), peerIp(std::move(peerIp)),
      deviceId(std::move(deviceId)), autoAccepted(autoAccepted) {}

qint64 totalSize(const QList<FileEntry> &files) {
    qint64 total = 0;
    for (const FileEntry &file : files)
        total += file.size;
    return total;
}

qint64 IncomingRequest::totalSize() const {
    return wendrift::totalSize(files);
}

void IncomingRequest::accept() {
    decide(true);
}

void IncomingRequest::decline() {
    // Checked here as well as in decide(), or a no after an accept would still set the user flag.
    if (m_decision)
        return;
    m_declinedByUser = true;
    decide(false);
}

void IncomingRequest::reject() {
    decide(false);
}

void IncomingRequest::decide(bool accepted) {
    if (m_decision)
        return;
    m_decision = accepted;
    emit decided(accepted);
}

void IncomingRequest::reportTransferIds(const QStringList &ids) {
    if (m_transferIds)
        return;
    m_transferIds = ids;
    emit transferIdsReported(ids);
}

void IncomingRequest::markGone() {
    if (m_gone)
        return;
    // Set before decide(), so slots of decided(false) can see that the sender left; after an
    // earlier answer only gone() goes out.
    m_gone = true;
    decide(false);
    emit gone();
}

void IncomingRequest::markFinished() {
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

} // namespace wendrift
