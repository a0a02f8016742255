// The preference file as the store reads it, and the stored history in it.
//
// Input: the file's bytes, read as the store reads them at start and after every change
// another process makes. A file that is not one JSON object is refused with a reason (the
// store then moves it aside). Of an object, every value reads as a list of texts exactly when
// it is an array of strings; a write keeps every key that was read; the history's records
// read back as they were stored.

#include "fuzz_check.h"

#include "config/preference_keys.h"
#include "platform/json_preference_store.h"
#include "transfer/transfer_history.h"

#include <QJsonArray>

#include <algorithm>
#include <cstdint>
#include <optional>

using namespace wendrift;

namespace {

bool isTextArray(const QJsonValue &value) {
    const QJsonArray array = value.toArray();
    return value.isArray() && std::all_of(array.begin(), array.end(),
                                          [](const QJsonValue &entry) { return entry.isString(); });
}

void checkTextLists(const QJsonObject &stored) {
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const std::optional<QStringList> list = JsonPreferenceStore::textsIn(it.value());
        FUZZ_CHECK(list.has_value() == isTextArray(it.value()));
        FUZZ_CHECK(!list || QJsonValue(QJsonArray::fromStringList(*list)) == it.value());
    }
}

// A record read from the history is stored again as it was read.
void checkHistory(const QJsonObject &stored) {
    const QStringList texts =
        JsonPreferenceStore::textsIn(stored.value(PreferenceKeys::transferHistory))
            .value_or(QStringList());
    const QList<TransferItemPtr> records = history::decode(texts);
    FUZZ_CHECK(records.size() <= texts.size());
    for (const TransferItemPtr &record : records)
        FUZZ_CHECK(TransferItem::fromJson(record->toJson())->toJson() == record->toJson());
}

// Writing one key leaves a file that reads back as every key read plus that one.
void checkWrite(QJsonObject stored) {
    stored.insert(QStringLiteral("fuzz_written"), QStringLiteral("value"));
    QString problem;
    const std::optional<QJsonObject> written =
        JsonPreferenceStore::parse(JsonPreferenceStore::serialize(stored), problem);
    FUZZ_CHECK(written && *written == stored);
}

// The history's reader logs every record it drops: millions of lines that say nothing here.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QtMessageHandler previous = qInstallMessageHandler(dropMessages);
    Q_UNUSED(previous);
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString problem;
    const std::optional<QJsonObject> stored = JsonPreferenceStore::parse(bytes, problem);
    FUZZ_CHECK(stored.has_value() == problem.isEmpty());
    if (!stored)
        return 0;
    checkTextLists(*stored);
    checkHistory(*stored);
    checkWrite(*stored);
    return 0;
}
