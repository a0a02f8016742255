/*
 * Builds the core's services on one store and wires them together: discovery reports its peers to
 * the device policies, and the transfers consult those policies. Shutdown ends the transfers
 * before the discovery service they were given.
 */
#include "core_services.h"

#include "identity/identity.h"
#include "platform/preference_store.h"

#include <QDateTime>

namespace wendrift {

DeviceInfo makeSelfDevice(const QString &id, const QString &name, const QString &ip, int port) {
    return DeviceInfo{
        .id = id,
        .name = name.isEmpty() ? safeHostname() : name,
        .ip = ip,
        .port = port,
        .lastSeen = QDateTime::currentDateTime(),
        .isReceiving = false,
        .platform = platformWord,
    };
}

// The services are given m_config and m_resolveNetwork, not the parameters, which have been moved
// from by then. This relies on both being declared before the services.
CoreServices::CoreServices(PreferenceStore &store, StandardFolders &folders,
                           std::function<NetworkState()> resolveNetwork, Config config)
    : m_config(std::move(config)), m_resolveNetwork(std::move(resolveNetwork)), m_store(store),
      m_settings(store, folders), m_rememberedPeers(store), m_discovery(m_config, m_resolveNetwork),
      m_devicePolicies(store), m_transfers(m_discovery, m_settings, store, m_config) {
    m_discovery.rememberPeersIn(&m_rememberedPeers);
    m_transfers.setDevicePolicies(&m_devicePolicies);
    // The policies are the context object, so the connection ends when they are destroyed, which
    // happens before discovery is.
    QObject::connect(&m_discovery, &DiscoveryService::changed, &m_devicePolicies,
                     [this] { m_devicePolicies.noteSeen(m_discovery.peers()); });
    m_settings.load();
    ensureStoredIdentity(store);
    // Again, so that a name generated just now reaches the settings.
    m_settings.load();
}

// The network is resolved on each call, so a changed address shows in the next record.
DeviceInfo CoreServices::selfDevice(const QString &id) const {
    return makeSelfDevice(id, m_settings.deviceName(), m_resolveNetwork().ip,
                          m_config.ports.transfer);
}

QString CoreServices::deviceId() const {
    // Empty when no identifier is stored.
    return m_store.text(PreferenceKeys::deviceId).value_or(QString());
}

QCoro::Task<> CoreServices::shutdown() {
    co_await m_transfers.shutdown();
    co_await m_discovery.shutdown();
}

} // namespace wendrift
