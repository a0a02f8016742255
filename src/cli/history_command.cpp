#include "history_command.h"

#include "console.h"
#include "exit_code.h"
#include "host.h"
#include "platform/json_preference_store.h"
#include "settings/settings_service.h"
#include "support/format.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace wendrift::cli {

StoredHistory readHistory(const PreferenceStore &store) {
    StoredHistory history;
    for (const QString &text :
         store.textList(PreferenceKeys::transferHistory).value_or(QStringList())) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        try {
            if (!document.isObject())
                throw std::invalid_argument("not a JSON object");
            history.items.append(TransferItem::fromJson(document.object()));
        } catch (const std::invalid_argument &) {
            ++history.unreadable;
        }
    }
    return history;
}

QString formatHistoryLine(const TransferItem &item) {
    const bool sent = item.direction == TransferDirection::sending;
    // A send to an address has the address for a name; it is said once.
    const QString peer =
        item.peerName == item.peerIp
            ? printable(item.peerIp)
            : QStringLiteral("%1 (%2)").arg(printable(item.peerName), printable(item.peerIp));
    QString line =
        QStringLiteral("%1  %2  %3  %4  %5  %6 %7")
            .arg(item.startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                 (sent ? QStringLiteral("sent") : QStringLiteral("received")).leftJustified(8),
                 toString(item.status).leftJustified(10), printable(item.fileName),
                 formatBytes(item.fileSize), sent ? QStringLiteral("to") : QStringLiteral("from"),
                 peer);
    if (item.errorMessage)
        line += QStringLiteral(": ") + printable(*item.errorMessage);
    return line;
}

int runHistory(Console &console, const QString &configDir, HistoryOptions options) {
    const QString file = preferenceFileIn(configDir);
    if (QFileInfo(file).exists() && !QFileInfo(file).isReadable())
        throw CommandError(QStringLiteral("cannot read %1").arg(file), exitFailed);
    const JsonPreferenceStore store(file);
    const StoredHistory history = readHistory(store);
    if (history.unreadable > 0)
        console.error(
            QStringLiteral("wendrift-cli: skipped %1 in the history that could not be read")
                .arg(history.unreadable == 1
                         ? QStringLiteral("1 entry")
                         : QStringLiteral("%1 entries").arg(history.unreadable)));
    if (options.json) {
        for (const TransferItemPtr &item : history.items)
            console.print(
                QString::fromUtf8(QJsonDocument(item->toJson()).toJson(QJsonDocument::Compact)));
    } else if (history.items.isEmpty()) {
        console.print(QStringLiteral("No transfers yet."));
    } else {
        for (const TransferItemPtr &item : history.items)
            console.print(formatHistoryLine(*item));
    }
    return exitOk;
}

} // namespace wendrift::cli
