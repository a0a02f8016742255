/*
 * Keeps preferences in memory and in a JSON file that several processes may write. A change is
 * queued as a function on one key's value, applied to memory at once, and written under a lock
 * file after the file has been read again, so that other writers' keys survive. A busy lock leaves
 * the change queued for a timer to retry, and the destructor makes a last attempt. A folder
 * watcher takes in what others write. Between calls, m_values equals m_stored with m_queue applied
 * in order, and m_storedBytes are the bytes m_stored came from.
 */
#include "platform/json_preference_store.h"

#include "support/logging.h"
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace wendrift {

using namespace std::chrono_literals;

namespace {

// A write holds the lock for milliseconds; a lock this old belongs to a process that hangs.
// QLockFile also takes over at once a lock whose process is gone.
constexpr auto staleLockTime = 5s;
// Short enough that a busy lock never holds up the event loop for long.
constexpr auto shortLockWait = 20ms;
constexpr auto retryInterval = 150ms;
constexpr auto lastLockWait = 1s;
// Writers replace the file in several steps (lock, temporary file, rename, unlock).
constexpr auto settleTime = 200ms;

// The first loop finds changed and removed keys, as value() is Undefined for an absent one; the
// second finds new keys, so none is listed twice. From {a: 1, b: 2} to {b: 3, c: 4} it gives a, b,
// c.
QStringList keysThatDiffer(const QJsonObject &before, const QJsonObject &after) {
    QStringList keys;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (after.value(it.key()) != it.value())
            keys.append(it.key());
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            keys.append(it.key());
    }
    return keys;
}

PreferenceError writeError(const QString &path, const QString &reason) {
    return PreferenceError("cannot write " + path.toStdString() + ": " + reason.toStdString());
}

} // namespace

JsonPreferenceStore::JsonPreferenceStore(const QString &filePath,
                                         std::chrono::milliseconds retryFor)
    : m_filePath(filePath), m_retryFor(retryFor) {
    QString problem;
    QByteArray bytes;
    // A missing file gives an empty object and is no problem; only one that cannot be read or
    // parsed is moved aside.
    if (const std::optional<QJsonObject> stored = readStored(bytes, problem)) {
        m_stored = m_values = *stored;
        m_storedBytes = bytes;
    } else
        moveAside(problem);

    m_retryTimer.setInterval(retryInterval);
    connect(&m_retryTimer, &QTimer::timeout, this, &JsonPreferenceStore::retryWrite);

    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(settleTime);
    connect(&m_settleTimer, &QTimer::timeout, this, &JsonPreferenceStore::takeFileChanges);
    // Not restarted by further changes, so that a steady stream of writes is still seen.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!m_settleTimer.isActive())
            m_settleTimer.start();
    });
    watchFolder();
}

// A destructor must not let an exception out, so a failed write is logged instead of thrown.
JsonPreferenceStore::~JsonPreferenceStore() {
    if (m_queue.empty())
        return;
    try {
        if (!writeQueue(lastLockWait))
            qCWarning(lcPreferences).noquote() << "[Preferences] Could not lock" << m_filePath
                                               << "-" << m_queue.size() << "changes not saved";
    } catch (const PreferenceError &error) {
        qCWarning(lcPreferences).noquote()
            << "[Preferences]" << error.what() << "-" << m_queue.size() << "changes not saved";
    }
}

std::optional<QJsonObject> JsonPreferenceStore::readStored(QByteArray &bytes,
                                                           QString &problem) const {
    bytes.clear();
    QFile file(m_filePath);
    if (!file.exists())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return std::nullopt;
    }
    bytes = file.readAll();
    if (isStored(bytes))
        return m_stored;
    return parse(bytes, problem);
}

bool JsonPreferenceStore::isStored(const QByteArray &bytes) const {
    // Empty bytes mean that no contents were read, and m_storedBytes starts empty too; without the
    // first test a missing file would pass for an unchanged one.
    return !bytes.isEmpty() && bytes == m_storedBytes;
}

std::optional<QJsonObject> JsonPreferenceStore::parse(const QByteArray &bytes, QString &problem) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        problem = error.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        problem = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return document.object();
}

QByteArray JsonPreferenceStore::serialize(const QJsonObject &values) {
    return QJsonDocument(values).toJson(QJsonDocument::Indented);
}

// One entry that is not text rejects the whole list; an empty array gives an empty list, not
// nullopt.
std::optional<QStringList> JsonPreferenceStore::textsIn(const QJsonValue &value) {
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isString())
            return std::nullopt;
        list.append(entry.toString());
    }
    return list;
}

QString JsonPreferenceStore::defaultConfigDir() {
    const QString overridden = qEnvironmentVariable("WENDRIFT_CONFIG_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/wendrift");
}

QString JsonPreferenceStore::defaultFilePath() {
    return defaultConfigDir() + QStringLiteral("/preferences.json");
}

void JsonPreferenceStore::moveAside(const QString &reason) {
    // The time down to the millisecond keeps earlier copies apart, and QFile::rename refuses to
    // overwrite an existing file.
    const QString aside =
        m_filePath + QStringLiteral(".corrupt-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const bool moved = QFile::rename(m_filePath, aside);
    qCWarning(lcPreferences).noquote()
        << "[Preferences] Unreadable preference file" << m_filePath << "(" + reason + ");"
        << (moved ? "moved to " + aside : QStringLiteral("could not move it aside"))
        << "- starting with defaults";
}

bool JsonPreferenceStore::contains(const QString &key) const {
    return m_values.contains(key);
}

std::optional<QString> JsonPreferenceStore::text(const QString &key) const {
    const QJsonValue value = m_values.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> JsonPreferenceStore::boolean(const QString &key) const {
    const QJsonValue value = m_values.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QStringList> JsonPreferenceStore::textList(const QString &key) const {
    return textsIn(m_values.value(key));
}

JsonPreferenceStore::Operation JsonPreferenceStore::setting(const QString &key,
                                                            const QJsonValue &value) {
    return {key, [value](const QJsonValue &) { return value; }};
}

void JsonPreferenceStore::setText(const QString &key, const QString &value) {
    enqueue({setting(key, value)});
}

// All pairs go through one call of enqueue, so they share one write and are withdrawn together if
// it fails.
void JsonPreferenceStore::setTexts(const Texts &values) {
    std::vector<Operation> operations;
    for (const auto &[key, value] : values)
        operations.push_back(setting(key, value));
    enqueue(std::move(operations));
}

void JsonPreferenceStore::setBoolean(const QString &key, bool value) {
    enqueue({setting(key, value)});
}

void JsonPreferenceStore::setTextList(const QString &key, const QStringList &value) {
    enqueue({setting(key, QJsonArray::fromStringList(value))});
}

void JsonPreferenceStore::remove(const QString &key) {
    if (!m_values.contains(key))
        return;
    // Undefined is the mark by which withQueue erases a key.
    enqueue({setting(key, QJsonValue(QJsonValue::Undefined))});
}

// The change may run several times for one call: on memory, again when a later change is queued,
// and again on a file that another process wrote. It must depend on its argument alone and have no
// side effects. A stored value that is no text list reaches it as an empty list.
void JsonPreferenceStore::updateTextList(const QString &key, TextListChange change) {
    enqueue({{key, [change = std::move(change)](const QJsonValue &stored) {
                  return QJsonValue(
                      QJsonArray::fromStringList(change(textsIn(stored).value_or(QStringList()))));
              }}});
}

// Memory is updated before the write, so reads see the change even while the lock is busy. A busy
// lock is no error to the caller; a PreferenceError is, and it undoes exactly this call's
// operations.
void JsonPreferenceStore::enqueue(std::vector<Operation> operations) {
    // writeQueue clears the queue only on success, so after a throw this call's operations are
    // still the last ones in it.
    const size_t count = operations.size();
    std::move(operations.begin(), operations.end(), std::back_inserter(m_queue));
    m_values = withQueue(m_stored);
    try {
        if (writeQueue(shortLockWait)) {
            m_retryTimer.stop();
        } else {
            m_retryDeadline.setRemainingTime(m_retryFor);
            m_retryTimer.start();
        }
    } catch (const PreferenceError &) {
        // The caller learns that these values were not kept; earlier queued ones stay queued.
        m_queue.resize(m_queue.size() - count);
        m_values = withQueue(m_stored);
        throw;
    }
}

// Each operation sees the result of those before it: with ["a"] stored and two queued appends of
// "b" and "c", the list becomes ["a", "b", "c"].
QJsonObject JsonPreferenceStore::withQueue(QJsonObject values) const {
    for (const Operation &operation : m_queue) {
        const QJsonValue value = operation.valueFrom(values.value(operation.key));
        if (value.isUndefined())
            values.remove(operation.key);
        else
            values.insert(operation.key, value);
    }
    return values;
}

// Returns false only when another holder keeps the lock past lockWait; the queue is then
// untouched. Other failures throw, also with the queue kept.
bool JsonPreferenceStore::writeQueue(std::chrono::milliseconds lockWait) {
    if (m_queue.empty())
        return true;
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        throw PreferenceError("cannot create the folder of " + m_filePath.toStdString());
    watchFolder();

    // Held until the function returns, so that no other writer using this lock can slip in between
    // the read below and the rename.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    lock.setStaleLockTime(staleLockTime);
    if (!lock.tryLock(lockWait)) {
        if (lock.error() == QLockFile::LockFailedError)
            return false;
        throw writeError(m_filePath, QStringLiteral("cannot create its lock file"));
    }

    QString problem;
    QByteArray bytes;
    std::optional<QJsonObject> stored = readStored(bytes, problem);
    if (!stored) {
        qCWarning(lcPreferences).noquote()
            << "[Preferences] Unreadable preference file" << m_filePath
            << "(" + problem + "); writing this program's values over it";
        // Falls back on the last contents this process read or wrote; the queue goes on top below.
        stored = m_stored;
    }
    // When nobody wrote the file since this process did, reads already answer with the queue
    // applied to it, and the changes need not run again.
    const QJsonObject written = isStored(bytes) ? m_values : withQueue(*stored);
    // The same bytes go to the file and to adopt, so isStored recognises the file at the next read
    // if nobody touched it.
    const QByteArray writtenBytes = serialize(written);

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw writeError(m_filePath, file.errorString());
    // QSaveFile writes to a temporary file and remembers a failed write, which commit then
    // reports; the old file stays as it was until commit renames the new one over it.
    file.write(writtenBytes);
    if (!file.commit())
        throw writeError(m_filePath, file.errorString());

    // Must come before adopt, which applies what is queued: left in place, an append would run a
    // second time.
    m_queue.clear();
    adopt(written, writtenBytes);
    return true;
}

void JsonPreferenceStore::retryWrite() {
    try {
        // Lock still busy and time left: the timer keeps running. Past this line the queue was
        // written or the deadline has passed.
        if (!writeQueue(shortLockWait) && !m_retryDeadline.hasExpired())
            return;
        if (!m_queue.empty())
            qCWarning(lcPreferences).noquote()
                << "[Preferences] Could not lock" << m_filePath << "for" << m_retryFor.count()
                << "ms; keeping" << m_queue.size() << "changes for the next write";
    } catch (const PreferenceError &error) {
        qCWarning(lcPreferences).noquote() << "[Preferences]" << error.what() << "- keeping"
                                           << m_queue.size() << "changes for the next write";
    }
    // Whatever is still queued now waits for the next setter, or the destructor, to write it.
    m_retryTimer.stop();
}

void JsonPreferenceStore::takeFileChanges() {
    // A file that is gone or unreadable is no news; the next write settles what it holds.
    if (!QFile::exists(m_filePath))
        return;
    QString problem;
    QByteArray bytes;
    const std::optional<QJsonObject> stored = readStored(bytes, problem);
    // This store's own writes also stir the watcher; their bytes match and are skipped.
    if (stored && !isStored(bytes))
        adopt(*stored, bytes);
}

// Reads answer `stored` with what is still queued on top; listeners hear of every key that
// now reads differently. Own writes change nothing here, as memory already held them.
void JsonPreferenceStore::adopt(const QJsonObject &stored, const QByteArray &bytes) {
    const QJsonObject before = m_values;
    m_stored = stored;
    m_storedBytes = bytes;
    m_values = withQueue(stored);
    const QStringList keys = keysThatDiffer(before, m_values);
    if (keys.isEmpty())
        return;
    // Posted, so that no listener runs inside a setter.
    QMetaObject::invokeMethod(
        this, [this, keys] { emit changedElsewhere(keys); }, Qt::QueuedConnection);
}

// The folder, not the file: every write replaces the file by a rename, which a watch on the
// file itself would not survive.
void JsonPreferenceStore::watchFolder() {
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // A watch needs a folder that exists, which may not be so at construction; writeQueue
    // therefore calls again once it has made one.
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
}

} // namespace wendrift
