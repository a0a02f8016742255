#pragma once

#include "arguments.h"
#include "transfer/transfer_item.h"

#include <QList>
#include <QString>

namespace wendrift {
class PreferenceStore;
}

namespace wendrift::cli {

class Console;

struct StoredHistory {
    QList<TransferItemPtr> items; // newest first, as stored
    int unreadable = 0;           // entries that are not a record
};

StoredHistory readHistory(const PreferenceStore &store);

// "2024-05-01 14:03  sent      completed  report.pdf  1.20 MB  Bravo (10.0.0.2)"
QString formatHistoryLine(const TransferItem &item);

// Prints the history stored in the config folder; needs no network.
int runHistory(Console &console, const QString &configDir, HistoryOptions options);

} // namespace wendrift::cli
