/*
 * Turns transfer records into compact JSON texts and back, and derives new stored lists from old
 * ones. Apart from decode's log lines, each function works on its arguments alone and returns a
 * fresh list, so it can run inside a store update. The list steps look only at the id and start
 * time, while decode needs a whole record, so a text can stay in the stored list and still be
 * skipped when it is read.
 */
#include "transfer/transfer_history.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cstdio>

#include "support/logging.h"
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace wendrift::history {

namespace {

QJsonObject parsed(const QString &text) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw std::invalid_argument(parseError.errorString().toStdString());
    if (!document.isObject())
        throw std::invalid_argument("not a JSON object");
    return document.object();
}

struct Entry {
    qint64 startTime;
    QString text;
};

// The stored text's id and start time, or nothing for a text that is no record.
std::optional<std::pair<QString, qint64>> keyOf(const QString &text) {
    try {
        const QJsonObject json = parsed(text);
        const QJsonValue id = json.value(QLatin1String("id"));
        const QJsonValue start = json.value(QLatin1String("startTime"));
        if (!id.isString() || !start.isDouble())
            return std::nullopt;
        return std::pair{id.toString(), qint64(start.toDouble())};
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

} // namespace

QList<TransferItemPtr> decode(const QStringList &texts) {
    QList<TransferItemPtr> records;
    for (const QString &text : texts) {
        try {
            // Both the parse and the conversion throw, so a bad text costs only itself and the
            // loop goes on with the next.
            records.append(TransferItem::fromJson(parsed(text)));
        } catch (const std::exception &error) {
            qCWarning(lcHistory).noquote() << "[History] error decoding item" << text << "\n"
                                           << error.what();
        }
    }
    return records;
}

QStringList encode(const QList<TransferItemPtr> &records, int limit) {
    QStringList texts;
    for (const TransferItemPtr &record : records) {
        // Only finished records use up the limit: with a limit of 2, an active record followed by
        // three finished ones yields the first two finished ones.
        if (texts.size() >= limit)
            break;
        if (isFinished(record->status))
            texts.append(
                QString::fromUtf8(QJsonDocument(record->toJson()).toJson(QJsonDocument::Compact)));
    }
    return texts;
}

QStringList normalized(const QStringList &texts, int limit) {
    QList<Entry> entries;
    QSet<QString> seen;
    for (const QString &text : texts) {
        const auto key = keyOf(text);
        if (key && !seen.contains(key->first)) {
            seen.insert(key->first);
            entries.append({key->second, text});
        }
    }
    // The order is by start time alone: starts 5, 9, 5 become 9, first 5, second 5.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.startTime > b.startTime; });
    QStringList kept;
    // first() needs a count within the list, hence the min with its size.
    for (const Entry &entry :
         std::as_const(entries).first(std::min<qsizetype>(entries.size(), limit)))
        kept.append(entry.text);
    return kept;
}

QStringList without(const QStringList &stored, const QString &id) {
    QStringList kept;
    for (const QString &text : stored) {
        const auto key = keyOf(text);
        // A text without a key is kept here; normalized is the step that drops it.
        if (!key || key->first != id)
            kept.append(text);
    }
    return kept;
}

} // namespace wendrift::history
