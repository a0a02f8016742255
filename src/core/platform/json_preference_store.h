#pragma once

#include "platform/preference_store.h"

#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace wendrift {

// The preference store as one JSON object in a file, shared by every process that opens it.
// A write changes one key: memory at once, then the file, re-read under a lock file beside it
// and replaced atomically, so the keys other processes wrote meanwhile are kept. When the lock
// is busy the write waits in a queue and is retried. Changes made by others are noticed
// through a watch on the folder. A missing file is an empty store; an unreadable or corrupt
// one is moved aside at load and the store starts empty, so the program always starts.
class JsonPreferenceStore : public PreferenceStore {
    Q_OBJECT
public:
    // `retryFor`: how long a write that found the lock busy keeps retrying before it waits
    // for the next write.
    explicit JsonPreferenceStore(const QString &filePath,
                                 std::chrono::milliseconds retryFor = std::chrono::seconds(6));
    // Makes a last attempt to write what is still queued.
    ~JsonPreferenceStore() override;

    // The folder that holds the app's configuration: WENDRIFT_CONFIG_DIR when set, else
    // "wendrift" in the user's config folder.
    static QString defaultConfigDir();
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    // The file's bytes as the store reads them: its object, or nothing with the reason.
    static std::optional<QJsonObject> parse(const QByteArray &bytes, QString &problem);
    // The file's bytes a write leaves for `values`.
    static QByteArray serialize(const QJsonObject &values);
    // A stored value as a list of texts: nothing unless it is an array of strings only.
    static std::optional<QStringList> textsIn(const QJsonValue &value);

    bool contains(const QString &key) const override;
    std::optional<QString> text(const QString &key) const override;
    std::optional<bool> boolean(const QString &key) const override;
    std::optional<QStringList> textList(const QString &key) const override;

    void setText(const QString &key, const QString &value) override;
    void setTexts(const Texts &values) override;
    void setBoolean(const QString &key, bool value) override;
    void setTextList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;
    // The change runs on the list in memory now and again on the stored one at each attempt
    // to write, so it must depend on nothing but its argument.
    void updateTextList(const QString &key, TextListChange change) override;
    void refresh() override { takeFileChanges(); }

private:
    // A write waiting for the file: the key's new value from its value at that moment
    // (undefined: absent, both ways).
    struct Operation {
        QString key;
        std::function<QJsonValue(const QJsonValue &stored)> valueFrom;
    };

    // The key set to the value, whatever it held.
    static Operation setting(const QString &key, const QJsonValue &value);
    // Queues the operations and writes them in one go.
    void enqueue(std::vector<Operation> operations);
    QJsonObject withQueue(QJsonObject values) const;
    // False when the lock stayed busy for `lockWait`; throws PreferenceError when the file
    // cannot be written.
    bool writeQueue(std::chrono::milliseconds lockWait);
    void retryWrite();
    // The file's object: empty when there is no file, nothing (with the reason) when it cannot
    // be read as one. `bytes` gets what it holds. The bytes this process last read or wrote are
    // not parsed again: with a long history they are megabytes.
    std::optional<QJsonObject> readStored(QByteArray &bytes, QString &problem) const;
    // Whether the file's bytes are still those of m_stored.
    bool isStored(const QByteArray &bytes) const;
    void takeFileChanges();
    void adopt(const QJsonObject &stored, const QByteArray &bytes);
    void watchFolder();
    void moveAside(const QString &reason);

    QString m_filePath;
    std::chrono::milliseconds m_retryFor;
    QJsonObject m_stored;     // the file as this process last read or wrote it
    QByteArray m_storedBytes; // and its bytes
    QJsonObject m_values;     // m_stored with the queue applied: what reads answer
    std::vector<Operation> m_queue;
    QTimer m_retryTimer;
    QDeadlineTimer m_retryDeadline;
    QFileSystemWatcher m_watcher;
    QTimer m_settleTimer;
};

} // namespace wendrift
