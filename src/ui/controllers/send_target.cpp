/*
 * Boils a list of transfers down to one outcome and keeps it current for one receiving device.
 * SendTarget gathers transfer ids, filters its own list model by them, and recomputes the outcome
 * when that model reports a sync. The running flag is separate: it starts true and drops only
 * through setEnded, whatever the items say.
 */
#include "controllers/send_target.h"

#include "identity/identity.h"
#include "models/device_icon.h"
#include "models/transfer_list_model.h"

#include <algorithm>

namespace wendrift {

SendOutcome SendOutcome::of(const QList<TransferItemPtr> &items) {
    SendOutcome outcome;
    outcome.total = items.size();
    outcome.sent = std::count_if(items.begin(), items.end(), [](const TransferItemPtr &item) {
        return item->status == TransferStatus::completed;
    });
    // all_of holds for an empty list, so without the first test a target with no transfers would
    // count as done.
    outcome.allDone = !items.isEmpty() &&
                      std::all_of(items.begin(), items.end(), [](const TransferItemPtr &item) {
                          return isFinished(item->status);
                      });
    outcome.allCompleted = outcome.allDone && outcome.sent == outcome.total;
    return outcome;
}

QString SendOutcome::title() const {
    if (!allDone)
        return SendTarget::tr("Sending Files");
    return allCompleted ? SendTarget::tr("Transfer Complete")
                        : SendTarget::tr("Transfer Interrupted");
}

QString SendOutcome::subtitle() const {
    if (!allDone)
        return {};
    // tr puts total in for %n, then arg fills %1: three finished items, two of them completed,
    // give "2 of 3 files sent".
    return SendTarget::tr("%1 of %n files sent", nullptr, int(total)).arg(sent);
}

SendTarget::SendTarget(FileTransferService &transfers, DeviceInfo device, QObject *parent)
    : QObject(parent), m_device(std::move(device)),
      m_items(new TransferListModel(transfers, TransferListModel::withIds({}), this)) {
    // The section follows what its cards show, when they show it.
    connect(m_items, &TransferListModel::synced, this, &SendTarget::update);
}

QString SendTarget::code() const {
    return deviceCode(m_device.ip);
}

QString SendTarget::icon() const {
    return deviceIcon(m_device.platform);
}

QString SendTarget::spokenOutcome(bool naming) const {
    const QString heading = naming ? tr("%1: %2").arg(m_device.name, title()) : title();
    return m_items->outcome(heading, subtitle());
}

void SendTarget::addItems(const QList<TransferItemPtr> &items) {
    for (const TransferItemPtr &item : items)
        m_ids.append(item->id);
    // Ids pile up over calls, so the filter is built from the whole list; the new ids alone would
    // drop earlier items.
    m_items->setFilter(TransferListModel::withIds(m_ids));
}

void SendTarget::setEnded() {
    m_isRunning = false;
    emit changed();
}

void SendTarget::update() {
    const SendOutcome outcome = SendOutcome::of(m_items->items());
    if (outcome == m_outcome)
        return;
    m_outcome = outcome;
    emit changed();
}

} // namespace wendrift
