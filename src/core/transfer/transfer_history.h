#pragma once

#include "transfer/transfer_item.h"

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

// The texts as the history keeps them: records only, each id once (its first text wins, so
// texts put in front replace stored ones), newest first by start time (texts of equal start
// time keep their order), cut to the limit.
QStringList normalized(const QStringList &texts, int limit);

// The stored texts without the record of this id.
QStringList without(const QStringList &stored, const QString &id);

} // namespace wendrift::history
