#include "app.h"

#include "app_services.h"
#include "qml_setup.h"
#include "services/discovery_service.h"
#include "services/file_transfer_service.h"
#include "services/settings_service.h"
#include "services/share_intent_service.h"
#include "utils/identity.h"
#include "utils/network_utils.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(WendriftPlugin)

namespace wendrift {

namespace {

template<typename Service>
Service &required(const std::shared_ptr<Service> &service, const char *name) {
    if (!service)
        throw std::invalid_argument(std::string("the host registered no ") + name);
    return *service;
}

} // namespace

App::App(PlatformServices platform, Config config) : m_platform(std::move(platform)) {
    PreferenceStore &store = required(m_platform.preferences, "preference store");
    StandardFolders &folders = required(m_platform.standardFolders, "standard folders");
    NetworkInfo &network = required(m_platform.networkInfo, "network information");

    m_settings = std::make_unique<SettingsService>(store, folders);
    m_settings->load();
    ensureStoredIdentity(store);
    // Again, so that a name generated just now reaches the settings.
    m_settings->load();

    m_discovery = std::make_unique<DiscoveryService>(
        config, [&network] { return resolveCurrentNetworkState(network); });
    m_transfers = std::make_unique<FileTransferService>(*m_discovery, *m_settings, store, config);
    m_transfers->setFilePicker(m_platform.filePicker.get());
    m_shareIntent = std::make_unique<ShareIntentService>();
    m_registry = std::make_unique<AppServices>(
        AppServices::Services{*m_settings, *m_discovery, *m_transfers, *m_shareIntent}, m_platform,
        config);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setUpQmlEngine(m_engine);
    m_registry->attachTo(m_engine);

    // Coming back to the foreground makes discovery look at the network again. Until the
    // start has given discovery its record there is nothing to come back to: the window's
    // first activation at launch is no return.
    DiscoveryService *discovery = m_discovery.get();
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, discovery,
                     [discovery](Qt::ApplicationState state) {
                         if (discovery->selfDevice())
                             discovery->didChangeAppLifecycleState(state);
                     });
}

App::~App() = default;

void App::start(QQuickView &view) {
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(moduleFileUrl(QStringLiteral("WendriftApp.qml")));
}

} // namespace wendrift
