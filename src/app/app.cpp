#include "app.h"

#include "network/network_utils.h"
#include "qml_setup.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(WendriftPlugin)

namespace wendrift {

namespace {

void require(bool registered, const char *name) {
    if (!registered)
        throw std::invalid_argument(std::string("the host registered no ") + name);
}

// The platform services, once those the core cannot do without are there.
PlatformServices checked(PlatformServices platform) {
    require(bool(platform.preferences), "preference store");
    require(bool(platform.standardFolders), "standard folders");
    require(bool(platform.networkInfo), "network information");
    return platform;
}

} // namespace

App::App(PlatformServices platform, Config config)
    : m_platform(checked(std::move(platform))),
      m_core(
          *m_platform.preferences, *m_platform.standardFolders,
          [network = m_platform.networkInfo] { return resolveCurrentNetworkState(*network); },
          std::move(config)),
      m_registry(m_core, m_shareIntent, m_platform) {
    m_core.transfers().setFilePicker(m_platform.filePicker.get());
    m_core.transfers().setSleepInhibitor(m_platform.sleepInhibitor.get());

    setUpQmlEngine(m_engine);
    m_registry.attachTo(m_engine);

    // Coming back to the foreground makes discovery look at the network again. Until the
    // start has given discovery its record there is nothing to come back to: the window's
    // first activation at launch is no return.
    DiscoveryService *discovery = &m_core.discovery();
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, discovery,
                     [discovery](Qt::ApplicationState state) {
                         if (discovery->selfDevice())
                             discovery->didChangeAppLifecycleState(state);
                     });
}

void App::start(QQuickView &view) {
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(moduleFileUrl(QStringLiteral("WendriftApp.qml")));
}

} // namespace wendrift
