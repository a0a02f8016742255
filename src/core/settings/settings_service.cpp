/*
 * Keeps the settings in memory beside the preference store and works out the folder for received
 * files. load() fills the fields from the store, and runs again when another process changes one
 * of the setting keys; before the first load() the getters give the header's defaults. Each setter
 * changes memory, writes or removes the stored value and emits changed(). The save folder is
 * worked out anew on each query, so the cached default never decides where files go.
 */
#include "settings/settings_service.h"

#include "platform/preference_store.h"
#include "platform/standard_folders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <functional>

namespace wendrift {

namespace {

// An existing folder at path, created with its parents when missing.
bool ensureFolder(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // Something that is not a folder, such as a plain file, holds this name, so no folder can be
    // made here.
    if (info.exists())
        return false;
    return QDir().mkpath(path);
}

// The text cut to at most length UTF-16 units, never between the halves of a surrogate pair.
QString cutToLength(const QString &text, qsizetype length) {
    QString cut = text.left(length);
    // With a limit of 64, 63 letters and an emoji make 65 units; the cut keeps the emoji's first
    // half, which is dropped, leaving 63. Text that was not shortened is returned untouched.
    if (cut.size() < text.size() && !cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// A query that throws a standard exception counts as no folder, so resolveDefaultDirectory() goes
// on to its next candidate.
std::optional<QString> folderFrom(const std::function<std::optional<QString>()> &query) {
    try {
        return query();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

SettingsService::SettingsService(PreferenceStore &store, StandardFolders &folders, QObject *parent)
    : QObject(parent), m_store(store), m_folders(folders) {
    // Another process (the app beside a CLI, or the other way round) changed a setting.
    connect(&m_store, &PreferenceStore::changedElsewhere, this, [this](const QStringList &keys) {
        static const QStringList settingKeys{
            PreferenceKeys::themeMode,      PreferenceKeys::savePath,
            PreferenceKeys::deviceName,     PreferenceKeys::deviceFunName,
            PreferenceKeys::onboardingSeen, PreferenceKeys::keepReceiving};
        // Other keys in the store, which are no settings, must not cause a reload and a changed()
        // signal.
        if (std::any_of(keys.begin(), keys.end(),
                        [](const QString &key) { return settingKeys.contains(key); }))
            load();
    });
}

QString SettingsService::deviceName() const {
    return m_customDeviceName.isEmpty() ? m_funName : m_customDeviceName;
}

void SettingsService::load() {
    // A missing or unknown text gives dark; setThemeMode() must write the same word that is
    // compared here.
    m_themeMode = m_store.text(PreferenceKeys::themeMode) == QStringLiteral("light")
                      ? ThemeMode::light
                      : ThemeMode::dark;
    m_customSavePath = m_store.text(PreferenceKeys::savePath);
    m_customDeviceName = m_store.text(PreferenceKeys::deviceName).value_or(QString());
    m_funName = m_store.text(PreferenceKeys::deviceFunName).value_or(QString());
    m_onboardingSeen = m_store.boolean(PreferenceKeys::onboardingSeen).value_or(false);
    m_keepReceiving = m_store.boolean(PreferenceKeys::keepReceiving).value_or(false);
    try {
        // This can create the folder on disk, even though the result is only shown.
        m_defaultSavePath = resolveDefaultDirectory();
    } catch (const std::exception &) {
        // The cached default is for display only; keep the one we had.
    }
    emit changed();
}

void SettingsService::setDeviceName(const QString &name) {
    // The first trim keeps outer blanks from using up the limit. The second is needed because the
    // cut can end on a blank: 63 letters, a space and another word become 63 letters.
    m_customDeviceName = cutToLength(name.trimmed(), maxDeviceNameLength).trimmed();
    // A blank name removes the key, and deviceName() falls back to the generated name.
    if (m_customDeviceName.isEmpty())
        m_store.remove(PreferenceKeys::deviceName);
    else
        m_store.setText(PreferenceKeys::deviceName, m_customDeviceName);
    emit changed();
}

void SettingsService::setSavePath(const QString &path) {
    m_customSavePath = path;
    // Listeners run before the store is written, so they must read the path from this object.
    emit changed();
    m_store.setText(PreferenceKeys::savePath, path);
}

void SettingsService::resetSavePath() {
    m_customSavePath.reset();
    emit changed();
    m_store.remove(PreferenceKeys::savePath);
}

void SettingsService::setThemeMode(ThemeMode mode) {
    m_themeMode = mode;
    m_store.setText(PreferenceKeys::themeMode,
                    mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark"));
    emit changed();
}

void SettingsService::markOnboardingSeen() {
    m_onboardingSeen = true;
    m_store.setBoolean(PreferenceKeys::onboardingSeen, true);
    emit changed();
}

void SettingsService::setKeepReceiving(bool keep) {
    m_keepReceiving = keep;
    m_store.setBoolean(PreferenceKeys::keepReceiving, keep);
    emit changed();
}

// Although const, this may create folders on disk.
QString SettingsService::effectiveSaveDirectory() const {
    if (!m_customSavePath || m_customSavePath->isEmpty())
        return resolveDefaultDirectory();
    // A chosen folder that cannot be made is still the answer: files received into it fail
    // there, rather than going to a folder the user neither chose nor sees.
    ensureFolder(*m_customSavePath);
    return *m_customSavePath;
}

QString SettingsService::resolveDefaultDirectory() const {
    const auto downloads = folderFrom([this] { return m_folders.downloads(); });
    // A candidate counts only if its folder exists or can be made; otherwise the next one is
    // tried.
    if (downloads && ensureFolder(*downloads))
        return *downloads;

    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) {
        const QString homeDownloads = home + QStringLiteral("/Downloads");
        if (ensureFolder(homeDownloads))
            return homeDownloads;
    }

    const auto documents = folderFrom([this] { return m_folders.documents(); });
    if (documents) {
        const QString received = *documents + QStringLiteral("/Wendrift/received");
        if (ensureFolder(received))
            return received;
    }

    // The last resort is returned without a check, so callers get an answer even when all
    // candidates fail.
    return QDir::currentPath();
}

} // namespace wendrift
