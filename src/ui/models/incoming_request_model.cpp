/*
 * Turns a peer's request into dialog texts and file rows, and passes the user's answer back to it.
 * The texts are built from the request when read, so nothing but the free space warning is stored
 * here. The request is dereferenced without a check, so it must not be null. The two answers that
 * also keep a policy store it first and then go the way of a plain accept or decline.
 */
#include "models/incoming_request_model.h"

#include "devices/device_policies.h"
#include "support/errors.h"
#include "support/format.h"
#include "support/logging.h"

#include <QDebug>

#include <algorithm>

namespace wendrift {

IncomingRequestModel::IncomingRequestModel(IncomingRequestPtr request, QString freeSpaceWarning,
                                           DevicePolicies *policies, QObject *parent)
    : QAbstractListModel(parent), m_request(std::move(request)), m_policies(policies),
      m_freeSpaceWarning(std::move(freeSpaceWarning)) {}

int IncomingRequestModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : fileCount();
}

QVariant IncomingRequestModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex has already bounded the row by rowCount, which is the length of this same list.
    const FileEntry &file = m_request->files[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return file.name;
    case SizeLabelRole:
        return formatBytes(file.size);
    default:
        return {};
    }
}

QHash<int, QByteArray> IncomingRequestModel::roleNames() const {
    return {{NameRole, "name"}, {SizeLabelRole, "sizeLabel"}};
}

QString IncomingRequestModel::title() const {
    if (fileCount() == 1)
        return tr("Incoming File");
    return tr("Incoming Files (%n)", nullptr, fileCount());
}

QString IncomingRequestModel::totalText() const {
    // tr() fills in %n itself and leaves %1 for arg().
    return tr("%n file(s)  ·  %1", nullptr, fileCount()).arg(formatBytes(m_request->totalSize()));
}

QString IncomingRequestModel::question() const {
    return fileCount() == 1 ? tr("Do you want to receive this file?")
                            : tr("Do you want to receive these files?");
}

QString IncomingRequestModel::fileNames() const {
    // Enough to know the request by; a request may announce many thousands.
    constexpr qsizetype namedFiles = 5;
    const QList<FileEntry> &files = m_request->files;
    QStringList parts;
    // Passing name and size in one arg() call fills both places at once, so a file name that
    // contains "%2" is shown as it is and not filled in.
    for (qsizetype i = 0; i < std::min(files.size(), namedFiles); ++i)
        parts << tr("%1, %2").arg(files[i].name, formatBytes(files[i].size));
    // For 8 files the first 5 are named and "and 3 more" follows; with exactly 5 nothing is added.
    if (files.size() > namedFiles)
        parts << tr("and %n more", nullptr, int(files.size() - namedFiles));
    return parts.join(QStringLiteral("; "));
}

void IncomingRequestModel::accept() {
    m_request->accept();
}

void IncomingRequestModel::decline() {
    m_request->decline();
}

void IncomingRequestModel::alwaysAccept() {
    // The policy has to come before the answer: keepPolicy does nothing once the request has a
    // decision.
    keepPolicy(ReceivePolicy::acceptAutomatically);
    accept();
}

void IncomingRequestModel::blockDevice() {
    keepPolicy(ReceivePolicy::block);
    decline();
}

void IncomingRequestModel::keepPolicy(ReceivePolicy policy) {
    // A request that was already decided leaves the policy alone, so a late press cannot store one
    // that contradicts the answer given. deviceKnown() also covers a policy store that is absent
    // or already destroyed.
    if (!deviceKnown() || m_request->decision())
        return;
    // The error ends here, so that the caller goes on to answer the request.
    try {
        m_policies->setPolicy(m_request->deviceId, policy);
    } catch (const PreferenceError &error) {
        qCWarning(lcSettings).noquote()
            << "[Settings] Could not store the policy of a device:" << error.what();
    }
}

} // namespace wendrift
