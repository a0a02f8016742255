#include "host.h"

#include "exit_code.h"
#include "identity/identity.h"
#include "network/network_utils.h"
#include "signal_watcher.h"
#include "support/errors.h"
#include "support/sockets.h"
#include "text.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>

namespace wendrift::cli {

namespace {

// A folder received files can be written into, made when missing.
QString checkedSaveFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        throw CommandError(Cli::tr("cannot create the folder %1").arg(folder), exitUsage);
    const QFileInfo made(folder);
    if (!made.isDir())
        throw CommandError(Cli::tr("%1 is not a folder").arg(folder), exitUsage);
    if (!made.isWritable())
        throw CommandError(Cli::tr("cannot write into the folder %1").arg(folder), exitUsage);
    return made.absoluteFilePath();
}

Config configWithTransferPort(quint16 port) {
    Config config;
    config.ports.transfer = port;
    return config;
}

} // namespace

QString preferenceFileIn(const QString &configDir) {
    const QFileInfo info(configDir);
    if (info.exists() && !info.isDir())
        throw CommandError(Cli::tr("the config folder %1 is not a folder").arg(configDir),
                           exitUsage);
    return configDir + QStringLiteral("/preferences.json");
}

Host::Host(const HostOptions &options)
    : m_fileStore(preferenceFileIn(options.configDir)), m_store(m_fileStore),
      m_storedId(options.storedId) {
    if (options.deviceName)
        m_store.overlayText(PreferenceKeys::deviceName, *options.deviceName);
    if (options.saveFolder)
        m_store.overlayText(PreferenceKeys::savePath, checkedSaveFolder(*options.saveFolder));

    try {
        m_core = std::make_unique<CoreServices>(
            m_store, m_folders, [this] { return resolveCurrentNetworkState(m_networkInfo); },
            configWithTransferPort(options.transferPort));
        m_core->transfers().setSleepInhibitor(&m_sleepInhibitor);
    } catch (const PreferenceError &error) {
        throw CommandError(
            Cli::tr("cannot store the device identity: %1").arg(QString::fromUtf8(error.what())),
            exitFailed);
    }
}

QCoro::Task<> Host::start(FileTransferService::Network network) {
    FileTransferService &transfers = m_core->transfers();
    // Made before the wait: g++ 12 destroys a temporary of a co_await expression twice.
    // Without discovery nobody hears of this device's address, so it is not looked up.
    const QString id = m_storedId ? m_core->deviceId() : generateId();
    const DeviceInfo self = network == FileTransferService::Network::start
                                ? m_core->selfDevice(id)
                                : makeSelfDevice(id, settings().deviceName(), {}, 0);
    try {
        co_await transfers.initialize(self, network);
    } catch (const StartError &error) {
        // Both halves may have failed; the user hears of each.
        QStringList failures;
        if (error.listeningFailure)
            failures << Cli::tr("cannot listen for transfers on TCP port %1: %2")
                            .arg(m_core->config().ports.transfer)
                            .arg(*error.listeningFailure);
        if (error.discoveryFailure)
            failures << Cli::tr("cannot start discovery on UDP port %1: %2")
                            .arg(m_core->config().ports.discovery)
                            .arg(*error.discoveryFailure);
        throw CommandError(failures.join(QStringLiteral("; ")), exitFailed);
    }
    if (network == FileTransferService::Network::none)
        co_return;
    // With any free port, peers learn the one the system picked.
    DiscoveryService &discovery = m_core->discovery();
    if (const std::optional<DeviceInfo> announced = discovery.selfDevice();
        announced && announced->port != transfers.serverPort()) {
        DeviceInfo withPort = *announced;
        withPort.port = transfers.serverPort();
        discovery.updateSelf(withPort);
    }
}

QCoro::Task<> Host::shutdown() {
    co_await m_core->shutdown();
}

DeviceInfo Host::self() const {
    return m_core->discovery().selfDevice().value_or(DeviceInfo{});
}

bool Host::hasNetwork() const {
    const std::optional<NetworkState> network = m_core->discovery().networkState();
    return network && network->usable;
}

QCoro::Task<> waitForDiscoveryOrInterrupt(DiscoveryService &discovery, SignalWatcher &interrupts,
                                          std::chrono::milliseconds timeout) {
    // A wakeup of its own for every wait: the awaited signal is delivered queued, and only
    // the wakeup's end drops deliveries still queued from earlier fires.
    Wakeup wakeup;
    QObject::connect(&discovery, &DiscoveryService::changed, &wakeup, &Wakeup::fire);
    QObject::connect(&interrupts, &SignalWatcher::received, &wakeup, &Wakeup::fire);
    co_await qCoro(&wakeup, &Wakeup::fired, timeout);
}

} // namespace wendrift::cli
