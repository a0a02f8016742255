#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class SettingsService;

// The settings as QML watches them: properties that follow the service's notifications,
// and the operations screens call.
class SettingsAdaptor : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppSettings)
    QML_UNCREATABLE("Reached through AppServices.settings")
    Q_PROPERTY(Mode themeMode READ themeMode WRITE setThemeMode NOTIFY changed)
    Q_PROPERTY(bool onboardingSeen READ onboardingSeen NOTIFY changed)

public:
    enum Mode { Light, Dark };
    Q_ENUM(Mode)

    explicit SettingsAdaptor(SettingsService &settings, QObject *parent = nullptr);

    Mode themeMode() const;
    void setThemeMode(Mode mode);
    bool onboardingSeen() const;

    // Records that onboarding is done. A store that cannot be written is logged; the screen
    // goes on either way.
    Q_INVOKABLE void markOnboardingSeen();

signals:
    void changed();

private:
    SettingsService &m_settings;
};

} // namespace wendrift
