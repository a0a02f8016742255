#pragma once

#include "config/config.h"
#include "platform/platform_services.h"
#include "settings_adaptor.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace wendrift {

class DiscoveryService;
class FileTransferService;
class SettingsService;
class ShareIntentService;

// The registry through which screens reach the long-lived services. Whoever owns the
// services (the composition root, or a test) builds one and attaches it to a QML engine;
// QML then sees it as the AppServices singleton and watches the adaptors it offers, while
// C++ screen controllers take the services themselves from it.
class AppServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(wendrift::SettingsAdaptor *settings READ settingsAdaptor CONSTANT)

public:
    struct Services {
        SettingsService &settings;
        DiscoveryService &discovery;
        FileTransferService &transfers;
        ShareIntentService &shareIntent;
    };

    AppServices(Services services, PlatformServices platform, Config config,
                QObject *parent = nullptr);

    // Makes this registry the AppServices singleton of everything the engine loads from now
    // on. The registry stays owned by its creator and must outlive the engine's objects.
    void attachTo(QQmlEngine &engine);
    // Called by the QML engine for the singleton: the registry attached to that engine.
    static AppServices *create(QQmlEngine *engine, QJSEngine *);

    SettingsService &settings() const { return m_services.settings; }
    DiscoveryService &discovery() const { return m_services.discovery; }
    FileTransferService &transfers() const { return m_services.transfers; }
    ShareIntentService &shareIntent() const { return m_services.shareIntent; }
    const PlatformServices &platform() const { return m_platform; }
    const Config &config() const { return m_config; }

    SettingsAdaptor *settingsAdaptor() { return &m_settingsAdaptor; }

private:
    Services m_services;
    PlatformServices m_platform;
    Config m_config;
    SettingsAdaptor m_settingsAdaptor;
};

} // namespace wendrift
