// The preference file as the store reads it at start, and the stored history in it.
//
// Input: the file's bytes. The store is opened on them in a scratch folder (TMPDIR; a tmpfs
// keeps the runs fast). A file that holds a JSON object is read as it is, key by key; any
// other file is moved aside whole with a log line and the store starts empty. A write then
// keeps every key that was read, and the history's records read back as they were stored.

#include "fuzz_check.h"

#include "config/preference_keys.h"
#include "platform/json_preference_store.h"
#include "services/transfer_history.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

using namespace wendrift;

namespace {

const QString writtenKey = QStringLiteral("fuzz_written");

int unreadableFileWarnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("[Preferences] Unreadable")))
        ++unreadableFileWarnings;
}

// A folder of our own for the preference file, emptied for each input.
struct Scratch {
    int argc = 1;
    char programName[17] = "fuzz_preferences";
    char *argv[2] = {programName, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir folder;

    Scratch() {
        FUZZ_CHECK(folder.isValid());
        qInstallMessageHandler(countWarnings);
    }

    QString filePath(const QString &entry) const { return folder.filePath(entry); }

    QStringList entries() const {
        QStringList names;
        for (const auto &entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            names.append(QString::fromStdString(entry.path().filename().string()));
        return names;
    }

    void empty() const {
        for (const auto &entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            std::filesystem::remove(entry.path());
    }
};

QByteArray contents(const QString &path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

std::optional<QJsonObject> objectIn(const QByteArray &bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool isTextList(const QJsonValue &value) {
    const QJsonArray array = value.toArray();
    return value.isArray() &&
           std::all_of(array.begin(), array.end(), [](const QJsonValue &entry) { return entry.isString(); });
}

// Every stored value reads back through the typed getters, and only as its own type.
void checkReads(const JsonPreferenceStore &store, const QJsonObject &stored) {
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QJsonValue value = it.value();
        FUZZ_CHECK(store.contains(it.key()));
        const std::optional<QString> text = store.text(it.key());
        FUZZ_CHECK(text.has_value() == value.isString());
        FUZZ_CHECK(!text || *text == value.toString());
        const std::optional<bool> flag = store.boolean(it.key());
        FUZZ_CHECK(flag.has_value() == value.isBool());
        FUZZ_CHECK(!flag || *flag == value.toBool());
        const std::optional<QStringList> list = store.textList(it.key());
        FUZZ_CHECK(list.has_value() == isTextList(value));
        FUZZ_CHECK(!list || QJsonValue(QJsonArray::fromStringList(*list)) == value);
    }
}

// A record read from the history is stored again as it was read.
void checkHistory(const JsonPreferenceStore &store) {
    const QStringList texts = store.textList(PreferenceKeys::transferHistory).value_or(QStringList());
    const QList<TransferItemPtr> records = history::decode(texts);
    FUZZ_CHECK(records.size() <= texts.size());
    for (const TransferItemPtr &record : records)
        FUZZ_CHECK(TransferItem::fromJson(record->toJson())->toJson() == record->toJson());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const Scratch scratch;
    scratch.empty();
    const QString path = scratch.filePath(QStringLiteral("preferences.json"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const std::optional<QJsonObject> stored = objectIn(bytes);
    unreadableFileWarnings = 0;

    JsonPreferenceStore store(path, std::chrono::milliseconds(0));
    if (stored) {
        FUZZ_CHECK(unreadableFileWarnings == 0);
        FUZZ_CHECK(scratch.entries() == QStringList(QStringLiteral("preferences.json")));
        FUZZ_CHECK(contents(path) == bytes);
        checkReads(store, *stored);
        checkHistory(store);
    } else {
        // Nothing is lost: the unreadable bytes are kept aside, whole.
        FUZZ_CHECK(unreadableFileWarnings == 1);
        const QStringList entries = scratch.entries();
        FUZZ_CHECK(entries.size() == 1 && entries[0].startsWith(QLatin1String("preferences.json.corrupt-")));
        FUZZ_CHECK(contents(scratch.filePath(entries[0])) == bytes);
    }

    // Writing one key keeps every other key as it was read.
    store.setText(writtenKey, QStringLiteral("value"));
    QJsonObject expected = stored.value_or(QJsonObject());
    expected.insert(writtenKey, QStringLiteral("value"));
    const std::optional<QJsonObject> written = objectIn(contents(path));
    FUZZ_CHECK(written && *written == expected);
    checkReads(store, expected);
    return 0;
}
