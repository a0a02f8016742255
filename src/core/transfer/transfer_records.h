#pragma once

#include "config/config.h"
#include "platform/preference_store.h"
#include "transfer/transfer_item.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

namespace wendrift {

// The transfer records of this run, newest first, over the stored history: finished records
// go into the preference store, and what other processes store there shows up here.
// Listeners hear of changes at most once per notify interval while files move.
class TransferRecords : public QObject {
    Q_OBJECT
public:
    TransferRecords(PreferenceStore &store, const Config &config);

    // Adds the stored history behind whatever this run has, and follows the store from now on.
    void load();

    const QList<TransferItemPtr> &list() const { return m_records; }
    // Whether any record of that direction is still pending or moving.
    bool anyActive(TransferDirection direction) const;
    // Whether any of the records with these identifiers is still pending or moving.
    bool anyActive(const QStringList &ids) const;

    void insertFront(const QList<TransferItemPtr> &records);
    void remove(const QString &id);
    void clear();
    // Puts the finished ones of these records into the stored history, beside whatever other
    // processes stored meanwhile.
    void persist(const QList<TransferItemPtr> &records);
    // Drops the finished records the history no longer keeps and that nothing else holds (a
    // screen that shows a record holds it).
    void dropForgotten();

    // Notifies at once, or once the interval since the last notification is over.
    void notifyRateLimited();

signals:
    void changed();

private:
    QList<TransferItemPtr> stored() const;
    void onStoreChangedElsewhere(const QStringList &keys);
    void write(const PreferenceStore::TextListChange &change);

    PreferenceStore &m_store;
    const int m_historyLimit;
    const std::chrono::milliseconds m_notifyInterval;
    QList<TransferItemPtr> m_records;
    std::optional<std::chrono::steady_clock::time_point> m_lastNotifyTime;
    QTimer m_trailingNotify;
};

} // namespace wendrift
