#pragma once

#include "config/config.h"
#include "platform/platform_services.h"

#include <QQmlEngine>

#include <memory>

class QQuickView;

namespace wendrift {

class AppServices;
class DiscoveryService;
class FileTransferService;
class SettingsService;
class ShareIntentService;

// The composition root of the application library. Creating it loads the settings, makes
// sure the stored identity exists, loads the settings again, and creates the four
// long-lived services in order; it owns them, the service registry and the QML engine for
// the whole run. start() then shows the application root in a view over that engine.
//
// The host creates the App before its window, so that the window and everything QML made
// are gone before the services they borrow.
class App {
public:
    // Throws std::invalid_argument when the host left out the preference store, the
    // standard folders or the network information, and PreferenceError when the identity
    // cannot be stored.
    explicit App(PlatformServices platform, Config config = {});
    ~App();

    App(const App &) = delete;
    App &operator=(const App &) = delete;

    QQmlEngine &engine() { return m_engine; }
    AppServices &services() { return *m_registry; }

    // Shows the application root, starting with the splash screen, in a view created over
    // engine().
    void start(QQuickView &view);

private:
    PlatformServices m_platform;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<DiscoveryService> m_discovery;
    std::unique_ptr<FileTransferService> m_transfers;
    std::unique_ptr<ShareIntentService> m_shareIntent;
    std::unique_ptr<AppServices> m_registry;
    QQmlEngine m_engine;
};

} // namespace wendrift
