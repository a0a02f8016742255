#pragma once

#include "platform/preference_store.h"

#include <QJsonObject>
#include <QString>

namespace wendrift {

// The preference store as one JSON object in a file, rewritten atomically on every change.
// A missing file is an empty store; an unreadable or corrupt one is moved aside and the
// store starts empty, so the program always starts.
class JsonPreferenceStore : public PreferenceStore {
public:
    explicit JsonPreferenceStore(const QString &filePath);

    // The folder that holds the app's configuration: WENDRIFT_CONFIG_DIR when set, else
    // "wendrift" in the user's config folder.
    static QString defaultConfigDir();
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    bool contains(const QString &key) const override;
    std::optional<QString> text(const QString &key) const override;
    std::optional<bool> boolean(const QString &key) const override;
    std::optional<QStringList> textList(const QString &key) const override;

    void setText(const QString &key, const QString &value) override;
    void setBoolean(const QString &key, bool value) override;
    void setTextList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;

private:
    void load();
    void moveAside(const QString &reason);
    void store(const QString &key, const QJsonValue &value);
    void save(const QJsonObject &values);

    QString m_filePath;
    QJsonObject m_values;
};

} // namespace wendrift
