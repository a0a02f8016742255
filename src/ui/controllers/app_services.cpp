/*
 * Ties the services to one QML engine: attachTo stores the registry in a dynamic property of the
 * engine, and of reads it back for C++ callers and the QML singleton alike. An engine must
 * therefore be attached before either asks for the registry.
 */
#include "controllers/app_services.h"

#include "core_services.h"
#include "support/logging.h"

#include <QDebug>
#include <QQmlEngine>

namespace wendrift {

namespace {

// The engine's dynamic property that carries the registry to the singleton factory.
constexpr const char *registryProperty = "wendriftAppServices";

} // namespace

AppServices::AppServices(CoreServices &core, ShareIntentService &shareIntent,
                         PlatformServices platform, QObject *parent)
    : QObject(parent), m_core(core), m_shareIntent(shareIntent), m_platform(std::move(platform)),
      m_settingsAdaptor(core.settings()) {}

SettingsService &AppServices::settings() const {
    return m_core.settings();
}

DiscoveryService &AppServices::discovery() const {
    return m_core.discovery();
}

FileTransferService &AppServices::transfers() const {
    return m_core.transfers();
}

const Config &AppServices::config() const {
    return m_core.config();
}

void AppServices::attachTo(QQmlEngine &engine) {
    // Keeps the engine from claiming, and later deleting, an object that belongs to its creator.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    engine.setProperty(registryProperty, QVariant::fromValue(this));
}

AppServices *AppServices::of(const QQmlEngine &engine) {
    auto *registry = engine.property(registryProperty).value<AppServices *>();
    if (!registry)
        qCCritical(lcApp).noquote() << "[App] No services are attached to this QML engine";
    return registry;
}

void AppServices::setBackgroundReceiving(std::optional<bool> receiving) {
    // Unset, false and true are three different values here: going from unset to false still emits
    // the signal.
    if (receiving == m_backgroundReceiving)
        return;
    m_backgroundReceiving = receiving;
    emit backgroundReceivingChanged();
}

} // namespace wendrift
