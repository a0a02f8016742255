/*
 * Passes reads and writes through to the settings service and turns its change notice into a
 * signal for QML. No setting is copied here, so each read asks the service afresh. A
 * PreferenceError from a write ends here as a log line and a changed signal instead of travelling
 * on to the caller.
 */
#include "controllers/settings_adaptor.h"

#include "platform/preference_store.h"
#include "settings/settings_service.h"
#include "support/logging.h"

#include <QDebug>

namespace wendrift {

SettingsAdaptor::SettingsAdaptor(SettingsService &settings, QObject *parent)
    : QObject(parent), m_settings(settings) {
    connect(&m_settings, &SettingsService::changed, this, &SettingsAdaptor::changed);
}

SettingsAdaptor::Mode SettingsAdaptor::themeMode() const {
    // QML knows two modes, so whatever is not light reads as Dark.
    return m_settings.themeMode() == ThemeMode::light ? Light : Dark;
}

void SettingsAdaptor::setThemeMode(Mode mode) {
    try {
        m_settings.setThemeMode(mode == Light ? ThemeMode::light : ThemeMode::dark);
    } catch (const PreferenceError &error) {
        qCWarning(lcSettings).noquote()
            << "[Settings] Could not store the theme mode:" << error.what();
        // The service holds the new mode but did not get as far as telling anyone.
        emit changed();
    }
}

bool SettingsAdaptor::onboardingSeen() const {
    return m_settings.onboardingSeen();
}

void SettingsAdaptor::markOnboardingSeen() {
    try {
        m_settings.markOnboardingSeen();
    } catch (const PreferenceError &error) {
        qCWarning(lcSettings).noquote()
            << "[Settings] Could not store that onboarding was seen:" << error.what();
        emit changed();
    }
}

} // namespace wendrift
