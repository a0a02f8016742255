/*
 * Keeps the list of transfer records in memory and mirrors its finished part into the preference
 * store. Changes to the list emit changed() directly, while notifyRateLimited spaces out the
 * notices for records changed in place. All writes go through write(), which hands the store a
 * function from old list to new, so the change applies to what is stored at that moment. In the
 * other direction, onStoreChangedElsewhere merges the store's finished records with the active
 * ones here.
 */
#include "transfer/transfer_records.h"

#include "config/preference_keys.h"
#include "support/logging.h"
#include "transfer/transfer_history.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace wendrift {

TransferRecords::TransferRecords(PreferenceStore &store, const Config &config)
    : m_store(store), m_historyLimit(config.limits.historyLimit),
      m_notifyInterval(config.timings.notifyInterval) {
    // The timeout runs through notifyRateLimited again, so the interval is checked once more
    // before anything is emitted.
    m_trailingNotify.setSingleShot(true);
    connect(&m_trailingNotify, &QTimer::timeout, this, &TransferRecords::notifyRateLimited);
}

// Call this once: a second call would append the stored records again and connect the slot twice.
void TransferRecords::load() {
    m_records.append(stored());
    connect(&m_store, &PreferenceStore::changedElsewhere, this,
            &TransferRecords::onStoreChangedElsewhere);
    emit changed();
}

bool TransferRecords::anyActive(TransferDirection direction) const {
    return std::any_of(m_records.begin(), m_records.end(), [&](const TransferItemPtr &item) {
        return item->direction == direction && item->isActive();
    });
}

bool TransferRecords::anyActive(const QStringList &ids) const {
    // A set, as a send may hold 100,000 records, all of them pending at first.
    const QSet<QString> wanted(ids.begin(), ids.end());
    return std::any_of(m_records.begin(), m_records.end(), [&](const TransferItemPtr &item) {
        return item->isActive() && wanted.contains(item->id);
    });
}

void TransferRecords::insertFront(const QList<TransferItemPtr> &records) {
    m_records = records + m_records;
    emit changed();
}

void TransferRecords::remove(const QString &id) {
    m_records.removeIf([&](const TransferItemPtr &item) { return item->id == id; });
    emit changed();
    write([id](const QStringList &stored) { return history::without(stored, id); });
}

void TransferRecords::clear() {
    m_records.clear();
    emit changed();
    // Ignores the stored list, so records that other processes wrote go too.
    write([](const QStringList &) { return QStringList(); });
}

void TransferRecords::persist(const QList<TransferItemPtr> &records) {
    const QStringList texts = history::encode(records, m_historyLimit);
    // In front, so that they replace the stored texts of the same records.
    write([texts](const QStringList &stored) { return texts + stored; });
}

void TransferRecords::dropForgotten() {
    int finished = 0;
    const qsizetype removed = m_records.removeIf([&](const TransferItemPtr &item) {
        // Active records are not counted, and the count relies on the newest-first order. With a
        // limit of 2 and finished records A, B, C, D, of which a screen holds D, only C is
        // dropped. A use count of 1 means that this list is the sole holder.
        return !item->isActive() && ++finished > m_historyLimit && item.use_count() == 1;
    });
    if (removed > 0)
        emit changed();
}

// With an interval of 100 ms and a notice at 0, a call at 30 starts the timer for 70 ms, a call at
// 60 finds it running, and one notice at about 100 covers both. The first call ever has no last
// time and notifies at once.
void TransferRecords::notifyRateLimited() {
    const auto now = std::chrono::steady_clock::now();
    const auto sinceLast = m_lastNotifyTime ? now - *m_lastNotifyTime : m_notifyInterval;
    if (sinceLast < m_notifyInterval) {
        // The last change still reaches the listeners, once the interval is over.
        if (!m_trailingNotify.isActive())
            m_trailingNotify.start(std::chrono::duration_cast<std::chrono::milliseconds>(
                m_notifyInterval - sinceLast));
        return;
    }
    // This notice covers whatever the timer was waiting to announce.
    m_trailingNotify.stop();
    m_lastNotifyTime = now;
    emit changed();
}

QList<TransferItemPtr> TransferRecords::stored() const {
    // A missing key is simply an empty history; only a value of the wrong kind is worth a warning.
    if (m_store.contains(PreferenceKeys::transferHistory) &&
        !m_store.textList(PreferenceKeys::transferHistory)) {
        qCWarning(lcHistory).noquote()
            << "[History] load error: the stored history is not a list of texts";
        return {};
    }
    return history::decode(
        m_store.textList(PreferenceKeys::transferHistory).value_or(QStringList()));
}

void TransferRecords::onStoreChangedElsewhere(const QStringList &keys) {
    if (!keys.contains(PreferenceKeys::transferHistory))
        return;
    // Running transfers stay; the finished ones become what the store holds now, keeping the
    // records we already show for the ids it still has.
    QHash<QString, TransferItemPtr> shown;
    QList<TransferItemPtr> records;
    for (const TransferItemPtr &item : std::as_const(m_records)) {
        if (item->isActive())
            records.append(item);
        else
            shown.insert(item->id, item);
    }
    // Reusing the object already shown keeps pointers held by screens valid for later changes. A
    // shown finished record whose id is no longer stored drops out here.
    for (const TransferItemPtr &storedItem : stored())
        records.append(shown.value(storedItem->id, storedItem));
    // Compares pointers, not contents, so unchanged membership and order cause no notice.
    if (records == m_records)
        return;
    m_records = records;
    emit changed();
}

// A failed write is only logged; the list in memory keeps its change. The lambda holds copies of
// the change and the limit.
void TransferRecords::write(const PreferenceStore::TextListChange &change) {
    const int limit = m_historyLimit;
    try {
        // Whatever the change, the stored list stays newest first and within the limit.
        m_store.updateTextList(PreferenceKeys::transferHistory,
                               [change, limit](const QStringList &stored) {
                                   return history::normalized(change(stored), limit);
                               });
    } catch (const std::exception &error) {
        qCWarning(lcHistory).noquote() << "[History] persist error:" << error.what();
    }
}

} // namespace wendrift
