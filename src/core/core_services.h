#pragma once

#include "config/config.h"
#include "devices/device_policies.h"
#include "discovery/discovery_service.h"
#include "discovery/remembered_peers.h"
#include "identity/device_info.h"
#include "network/network_state.h"
#include "settings/settings_service.h"
#include "transfer/file_transfer_service.h"

#include <QString>

#include <functional>

namespace wendrift {

class PreferenceStore;
class StandardFolders;

// This device's record as a start announces it: the given name, else the host name; not
// receiving yet.
DeviceInfo makeSelfDevice(const QString &id, const QString &name, const QString &ip, int port);

// The core's long-lived services, brought up the one way every host needs them: the
// settings are loaded, the stored identity is made sure of, and the settings are loaded
// again, so that a name generated just now reaches them. Discovery and the transfer
// coordinator do nothing until the host starts them.
//
// The store and the folders belong to the host and must outlive this. The host awaits
// shutdown() before destroying it.
class CoreServices {
public:
    // Throws PreferenceError when the identity cannot be stored.
    CoreServices(PreferenceStore &store, StandardFolders &folders,
                 std::function<NetworkState()> resolveNetwork, Config config = {});

    CoreServices(const CoreServices &) = delete;
    CoreServices &operator=(const CoreServices &) = delete;

    const Config &config() const { return m_config; }
    SettingsService &settings() { return m_settings; }
    const SettingsService &settings() const { return m_settings; }
    DiscoveryService &discovery() { return m_discovery; }
    const DiscoveryService &discovery() const { return m_discovery; }
    FileTransferService &transfers() { return m_transfers; }
    const FileTransferService &transfers() const { return m_transfers; }
    DevicePolicies &devicePolicies() { return m_devicePolicies; }

    // This device under that identifier as a start announces it: named as the settings
    // say, on the current network's address and the configured transfer port.
    DeviceInfo selfDevice(const QString &id) const;
    // The identifier stored for this device, which its beacons carry in every run and every
    // process on the preference file, so that other devices keep their policy for it.
    QString deviceId() const;

    // Ends every send and receive, each through its own clean-up, then discovery's starts
    // and restarts.
    QCoro::Task<> shutdown();

private:
    const Config m_config;
    const std::function<NetworkState()> m_resolveNetwork;
    PreferenceStore &m_store;
    SettingsService m_settings;
    RememberedPeers m_rememberedPeers;
    DiscoveryService m_discovery;
    // The devices discovery hears are kept here, with the policies the transfers apply.
    DevicePolicies m_devicePolicies;
    FileTransferService m_transfers;
};

} // namespace wendrift
