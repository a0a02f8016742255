#include "host.h"

#include "exit_code.h"
#include "signal_watcher.h"
#include "utils/identity.h"
#include "utils/network_utils.h"
#include "utils/sockets.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace wendrift::cli {

namespace {

const QString platformWord = QStringLiteral("linux");

// A folder received files can be written into, made when missing.
QString checkedSaveFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        throw CommandError(QStringLiteral("cannot create the folder %1").arg(folder), exitUsage);
    const QFileInfo made(folder);
    if (!made.isDir())
        throw CommandError(QStringLiteral("%1 is not a folder").arg(folder), exitUsage);
    if (!made.isWritable())
        throw CommandError(QStringLiteral("cannot write into the folder %1").arg(folder),
                           exitUsage);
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
        throw CommandError(QStringLiteral("the config folder %1 is not a folder").arg(configDir),
                           exitUsage);
    return configDir + QStringLiteral("/preferences.json");
}

Host::Host(const HostOptions &options)
    : m_config(configWithTransferPort(options.transferPort)),
      m_fileStore(preferenceFileIn(options.configDir)), m_store(m_fileStore),
      m_settings(m_store, m_folders) {
    if (options.deviceName)
        m_store.overlayText(PreferenceKeys::deviceName, *options.deviceName);
    if (options.saveFolder)
        m_store.overlayText(PreferenceKeys::savePath, checkedSaveFolder(*options.saveFolder));

    m_settings.load();
    try {
        ensureStoredIdentity(m_store);
    } catch (const PreferenceError &error) {
        throw CommandError(QStringLiteral("cannot store the device identity: %1")
                               .arg(QString::fromUtf8(error.what())),
                           exitFailed);
    }
    m_settings.load();

    m_discovery = std::make_unique<DiscoveryService>(
        m_config, [this] { return resolveCurrentNetworkState(m_networkInfo); });
    m_transfers =
        std::make_unique<FileTransferService>(*m_discovery, m_settings, m_store, m_config);
}

QCoro::Task<> Host::start() {
    const NetworkState network = resolveCurrentNetworkState(m_networkInfo);
    const QString name = m_settings.deviceName();
    const DeviceInfo self{
        .id = generateId(),
        .name = name.isEmpty() ? safeHostname() : name,
        .ip = network.ip,
        .port = m_config.ports.transfer,
        .lastSeen = QDateTime::currentDateTime(),
        .isReceiving = false,
        .platform = platformWord,
    };
    try {
        co_await m_transfers->initialize(self);
    } catch (const TransferError &error) {
        throw CommandError(
            QStringLiteral("cannot listen for transfers: %1").arg(QString::fromUtf8(error.what())),
            exitFailed);
    } catch (const std::exception &error) {
        throw CommandError(QStringLiteral("cannot start discovery on UDP port %1: %2")
                               .arg(m_config.ports.discovery)
                               .arg(QString::fromUtf8(error.what())),
                           exitFailed);
    }
    // With any free port, peers learn the one the system picked.
    if (const std::optional<DeviceInfo> announced = m_discovery->selfDevice();
        announced && announced->port != m_transfers->serverPort()) {
        DeviceInfo withPort = *announced;
        withPort.port = m_transfers->serverPort();
        m_discovery->updateSelf(withPort);
    }
}

DeviceInfo Host::self() const {
    return m_discovery->selfDevice().value_or(DeviceInfo{});
}

bool Host::hasNetwork() const {
    const std::optional<NetworkState> network = m_discovery->networkState();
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
