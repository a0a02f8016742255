#pragma once

#include "models/transfer_item.h"

#include <QList>
#include <QString>
#include <QStringList>

// The stored history: one JSON text per finished record, newest first. Every process that
// shares the preference file changes it only by these steps, each applied to the list as it
// is stored at the moment of writing, so that no process undoes what another one wrote.
namespace wendrift::history {

// The records the texts hold; a text that is not a record is logged and skipped.
QList<TransferItemPtr> decode(const QStringList &texts);

// The stored texts of the finished ones among these records, which stand newest first as the
// transfer list holds them: the first `limit` of them, as no more can stay.
QStringList encode(const QList<TransferItemPtr> &records, int limit);

// The stored texts with these texts put in, each replacing a stored one of the same id, sorted
// newest first by start time and cut to the limit; texts that are no record are dropped.
// Texts of equal start time keep their order, these before the stored ones.
QStringList merged(const QStringList &stored, const QStringList &records, int limit);

// The stored texts without the record of this id.
QStringList without(const QStringList &stored, const QString &id);

} // namespace wendrift::history
