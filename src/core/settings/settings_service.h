#pragma once

// The keys the settings are stored under, which readers of the stored settings use too.
#include "config/preference_keys.h"

#include <QObject>
#include <QString>

#include <optional>

namespace wendrift {

class PreferenceStore;
class StandardFolders;

enum class ThemeMode { light, dark };

// The user's settings, kept in memory and in the preference store, and the rules for
// the folder received files go into. Setters change memory first, so a read right after
// a setter sees the new value.
class SettingsService : public QObject {
    Q_OBJECT
public:
    SettingsService(PreferenceStore &store, StandardFolders &folders, QObject *parent = nullptr);

    // Long enough for any real name, short enough that a beacon always fits one datagram.
    static constexpr int maxDeviceNameLength = 64;

    ThemeMode themeMode() const { return m_themeMode; }
    std::optional<QString> customSavePath() const { return m_customSavePath; }
    std::optional<QString> defaultSavePath() const { return m_defaultSavePath; }
    QString customDeviceName() const { return m_customDeviceName; }
    QString funName() const { return m_funName; }
    bool onboardingSeen() const { return m_onboardingSeen; }
    // Whether the app goes on receiving, from the tray, once its window is closed.
    bool keepReceiving() const { return m_keepReceiving; }
    // The user's name for the device, else the generated one.
    QString deviceName() const;

    void load();
    void setDeviceName(const QString &name);
    void setSavePath(const QString &path);
    void resetSavePath();
    void setThemeMode(ThemeMode mode);
    void markOnboardingSeen();
    void setKeepReceiving(bool keep);

    // The folder received files go into: the chosen one, created when missing (and answered
    // even when it cannot be made), else the default one. An empty chosen path counts as none.
    QString effectiveSaveDirectory() const;
    // Downloads, then HOME/Downloads, then Documents/Wendrift/received, then the working folder.
    QString resolveDefaultDirectory() const;

signals:
    void changed();

private:
    PreferenceStore &m_store;
    StandardFolders &m_folders;

    ThemeMode m_themeMode = ThemeMode::dark;
    std::optional<QString> m_customSavePath;
    std::optional<QString> m_defaultSavePath;
    QString m_customDeviceName;
    QString m_funName;
    bool m_onboardingSeen = false;
    bool m_keepReceiving = false;
};

} // namespace wendrift
