#pragma once

#include "config/config.h"
#include "controllers/app_services.h"
#include "core_services.h"
#include "files/share_intent_service.h"
#include "platform/platform_services.h"

#include <QQmlEngine>

class QQuickView;

namespace wendrift {

// The composition root of the application library. Creating it brings up the core's
// services over the host's platform services, adds the share intake and the registry the
// screens reach them through, and owns them and the QML engine for the whole run. start()
// then shows the application root in a view over that engine.
//
// The host creates the App before its window, so that the window and everything QML made
// are gone before the services they borrow.
class App {
public:
    // Throws std::invalid_argument when the host left out the preference store, the
    // standard folders or the network information, and PreferenceError when the identity
    // cannot be stored.
    explicit App(PlatformServices platform, Config config = {});

    App(const App &) = delete;
    App &operator=(const App &) = delete;

    QQmlEngine &engine() { return m_engine; }
    AppServices &services() { return m_registry; }

    // Shows the application root, starting with the splash screen, in a view created over
    // engine().
    void start(QQuickView &view);
    // Ends every send and receive through its own clean-up; awaited before the App goes.
    QCoro::Task<> shutdown() { return m_core.shutdown(); }

private:
    PlatformServices m_platform;
    CoreServices m_core;
    ShareIntentService m_shareIntent;
    AppServices m_registry;
    QQmlEngine m_engine;
};

} // namespace wendrift
