/*
 * Shows the stored transfer history without a host or event loop. The preference store keeps each
 * transfer as a JSON text; these are parsed one by one into items, which are then printed in
 * stored order as JSON or as aligned text. An entry that cannot be parsed is counted and reported
 * but does not stop the rest.
 */
#include "history_command.h"

#include "console.h"
#include "exit_code.h"
#include "host.h"
#include "platform/json_preference_store.h"
#include "settings/settings_service.h"
#include "support/format.h"
#include "text.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace wendrift::cli {

StoredHistory readHistory(const PreferenceStore &store) {
    StoredHistory history;
    // A store without a history gives an empty list, not an error.
    for (const QString &text :
         store.textList(PreferenceKeys::transferHistory).value_or(QStringList())) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        try {
            // Broken JSON gives a null document, which is no object either. Throwing here brings
            // it to the same handler as an object that fromJson refuses, so both count once; other
            // exceptions are passed on.
            if (!document.isObject())
                throw std::invalid_argument("not a JSON object");
            history.items.append(TransferItem::fromJson(document.object()));
        } catch (const std::invalid_argument &) {
            ++history.unreadable;
        }
    }
    return history;
}

namespace {

QString directionWord(TransferDirection direction) {
    return direction == TransferDirection::sending ? Cli::tr("sent") : Cli::tr("received");
}

QString statusWord(TransferStatus status) {
    //: A history line's status column. The English words are the status's own names.
    switch (status) {
    case TransferStatus::pending:
        return Cli::tr("pending");
    case TransferStatus::inProgress:
        return Cli::tr("inProgress");
    case TransferStatus::completed:
        return Cli::tr("completed");
    case TransferStatus::failed:
        return Cli::tr("failed");
    case TransferStatus::cancelled:
        return Cli::tr("cancelled");
    }
    // A status outside the cases gives an empty word, which is padded like the others and keeps
    // the columns in place.
    return {};
}

// The widest of the words, so that the columns line up in any language.
qsizetype widest(std::initializer_list<QString> words) {
    qsizetype width = 0;
    for (const QString &word : words)
        width = std::max(width, word.size());
    return width;
}

} // namespace

QString formatHistoryLine(const TransferItem &item) {
    const bool sent = item.direction == TransferDirection::sending;
    // A send to an address has the address for a name; it is said once.
    const QString peer =
        item.peerName == item.peerIp
            ? printable(item.peerIp)
            : QStringLiteral("%1 (%2)").arg(printable(item.peerName), printable(item.peerIp));
    // Both widths are worked out at the first call and then kept, so the translations must be
    // installed before it. With the English words, sent is padded to the 8 characters of received.
    static const qsizetype directionWidth = widest(
        {directionWord(TransferDirection::sending), directionWord(TransferDirection::receiving)});
    static const qsizetype statusWidth =
        widest({statusWord(TransferStatus::pending), statusWord(TransferStatus::inProgress),
                statusWord(TransferStatus::completed), statusWord(TransferStatus::failed),
                statusWord(TransferStatus::cancelled)});
    // All six values go in through one arg call, which replaces the markers in a single pass: a
    // file called %5.txt keeps its name, where chained calls would put a later value into it.
    QString line =
        QStringLiteral("%1  %2  %3  %4  %5  %6")
            .arg(item.startTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                 directionWord(item.direction).leftJustified(directionWidth),
                 statusWord(item.status).leftJustified(statusWidth), printable(item.fileName),
                 formatBytes(item.fileSize),
                 sent ? Cli::tr("to %1").arg(peer) : Cli::tr("from %1").arg(peer));
    // The error goes last, where its length cannot shift a column.
    if (const std::optional<QString> error = item.shownError())
        line += QStringLiteral(": ") + printable(*error);
    return line;
}

int runHistory(Console &console, const QString &configDir, HistoryOptions options) {
    const QString file = preferenceFileIn(configDir);
    // A file that exists but cannot be read is an error, so it does not pass for an empty history;
    // a missing file goes on to the store.
    if (QFileInfo(file).exists() && !QFileInfo(file).isReadable())
        throw CommandError(Cli::tr("cannot read %1").arg(file), exitFailed);
    const JsonPreferenceStore store(file);
    const StoredHistory history = readHistory(store);
    // The notice goes to standard error, so JSON lines on standard output stay whole, and the exit
    // code is still exitOk.
    if (history.unreadable > 0)
        console.error(Cli::tr("wendrift-cli: skipped %n entry(s) in the history that could not "
                              "be read",
                              nullptr, history.unreadable));
    if (options.json) {
        for (const TransferItemPtr &item : history.items)
            console.print(
                QString::fromUtf8(QJsonDocument(item->toJson()).toJson(QJsonDocument::Compact)));
    } else if (history.items.isEmpty()) {
        console.print(Cli::tr("No transfers yet."));
    } else {
        for (const TransferItemPtr &item : history.items)
            console.print(formatHistoryLine(*item));
    }
    return exitOk;
}

} // namespace wendrift::cli
