#include "platform/json_preference_store.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace wendrift {

JsonPreferenceStore::JsonPreferenceStore(const QString &filePath) : m_filePath(filePath) {
    load();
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

void JsonPreferenceStore::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        moveAside(file.errorString());
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError) {
        moveAside(error.errorString());
        return;
    }
    if (!document.isObject()) {
        moveAside(QStringLiteral("not a JSON object"));
        return;
    }
    m_values = document.object();
}

void JsonPreferenceStore::moveAside(const QString &reason) {
    const QString aside = m_filePath + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const bool moved = QFile::rename(m_filePath, aside);
    qWarning().noquote() << "[Preferences] Unreadable preference file" << m_filePath << "(" + reason + ");"
                         << (moved ? "moved to " + aside : QStringLiteral("could not move it aside"))
                         << "- starting with defaults";
}

bool JsonPreferenceStore::contains(const QString &key) const { return m_values.contains(key); }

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
    const QJsonValue value = m_values.value(key);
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

void JsonPreferenceStore::setText(const QString &key, const QString &value) {
    store(key, value);
}

void JsonPreferenceStore::setBoolean(const QString &key, bool value) { store(key, value); }

void JsonPreferenceStore::setTextList(const QString &key, const QStringList &value) {
    store(key, QJsonArray::fromStringList(value));
}

void JsonPreferenceStore::remove(const QString &key) {
    if (!m_values.contains(key))
        return;
    QJsonObject values = m_values;
    values.remove(key);
    save(values);
    m_values = values;
}

void JsonPreferenceStore::store(const QString &key, const QJsonValue &value) {
    QJsonObject values = m_values;
    values.insert(key, value);
    save(values);
    m_values = values;
}

void JsonPreferenceStore::save(const QJsonObject &values) {
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        throw PreferenceError("cannot create the folder of " + m_filePath.toStdString());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw PreferenceError("cannot write " + m_filePath.toStdString() + ": " +
                              file.errorString().toStdString());
    file.write(QJsonDocument(values).toJson(QJsonDocument::Indented));
    if (!file.commit())
        throw PreferenceError("cannot write " + m_filePath.toStdString() + ": " +
                              file.errorString().toStdString());
}

} // namespace wendrift
