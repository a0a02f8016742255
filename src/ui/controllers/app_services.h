#pragma once

#include "config/config.h"
#include "controllers/announcer.h"
#include "controllers/settings_adaptor.h"
#include "platform/platform_services.h"

#include <QObject>

#include <QtQml/qqmlregistration.h>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace wendrift {

class CoreServices;
class DiscoveryService;
class FileTransferService;
class SettingsService;
class ShareIntentService;

// The registry through which screens reach the long-lived services. Whoever owns the
// services (the composition root, or a test) builds one and attaches it to a QML engine;
// QML then sees it as the AppServices singleton and watches the adaptors it offers, while
// C++ screen controllers take the services themselves from the registry of their engine.
class AppServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(wendrift::SettingsAdaptor *settings READ settingsAdaptor CONSTANT)
    Q_PROPERTY(wendrift::Announcer *announcer READ announcer CONSTANT)

public:
    AppServices(CoreServices &core, ShareIntentService &shareIntent, PlatformServices platform,
                QObject *parent = nullptr);

    // Makes this registry the AppServices singleton of everything the engine loads from now
    // on. The registry stays owned by its creator and must outlive the engine's objects.
    void attachTo(QQmlEngine &engine);
    // The registry attached to the engine; nothing, and a logged error, when none is.
    static AppServices *of(const QQmlEngine &engine);
    // Called by the QML engine for the singleton: the registry attached to that engine.
    static AppServices *create(QQmlEngine *engine, QJSEngine *) { return of(*engine); }

    CoreServices &core() const { return m_core; }
    SettingsService &settings() const;
    DiscoveryService &discovery() const;
    FileTransferService &transfers() const;
    ShareIntentService &shareIntent() const { return m_shareIntent; }
    const PlatformServices &platform() const { return m_platform; }
    const Config &config() const;

    SettingsAdaptor *settingsAdaptor() { return &m_settingsAdaptor; }
    Announcer *announcer() { return &m_announcer; }

    // While the window is hidden in the tray: whether the app goes on receiving there. The
    // home screen announces this instead of what its tab says; nothing while the window shows.
    std::optional<bool> backgroundReceiving() const { return m_backgroundReceiving; }
    void setBackgroundReceiving(std::optional<bool> receiving);

signals:
    void backgroundReceivingChanged();

private:
    CoreServices &m_core;
    ShareIntentService &m_shareIntent;
    PlatformServices m_platform;
    SettingsAdaptor m_settingsAdaptor;
    Announcer m_announcer;
    std::optional<bool> m_backgroundReceiving;
};

} // namespace wendrift
