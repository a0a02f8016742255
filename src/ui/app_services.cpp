/*
 * Keeps the registry in a dynamic property of the QML engine, where create looks it up, so
 * attachTo has to run before QML first uses the singleton.
 */
#include "app_services.h"

#include <QDebug>
#include <QQmlEngine>

namespace wendrift {

namespace {

// The engine's dynamic property that carries the registry to the singleton factory.
constexpr const char *registryProperty = "wendriftAppServices";

} // namespace

AppServices::AppServices(Services services, PlatformServices platform, Config config,
                         QObject *parent)
    : QObject(parent), m_services(services), m_platform(std::move(platform)),
      m_config(std::move(config)), m_settingsAdaptor(services.settings) {}

void AppServices::attachTo(QQmlEngine &engine) {
    // The creator owns the registry; without this the engine could claim the object its factory
    // returns and delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    engine.setProperty(registryProperty, QVariant::fromValue(this));
}

AppServices *AppServices::create(QQmlEngine *engine, QJSEngine *) {
    auto *registry = engine->property(registryProperty).value<AppServices *>();
    if (!registry)
        qCritical().noquote() << "[App] No services are attached to this QML engine";
    return registry;
}

} // namespace wendrift
