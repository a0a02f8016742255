/*
 * Lists the devices heard on the network, or changes the receive policy kept for one of them.
 * Listing starts the host and folds discovery's current peers into one hash at every wake-up,
 * until the time is up or an interrupt arrives; the hash is then sorted and printed as JSON lines
 * or as a table. A policy change uses neither the host nor the event loop: it opens the preference
 * file of the config folder, applies one action and reports it.
 */
#include "devices_command.h"

#include "config/config.h"
#include "console.h"
#include "devices/device_policies.h"
#include "exit_code.h"
#include "host.h"
#include "identity/identity.h"
#include "signal_watcher.h"
#include "support/errors.h"
#include "support/format.h"
#include "text.h"

#include <QHash>
#include <QJsonDocument>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace wendrift::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Every device heard during the wait, by identifier: a device that went quiet still counts.
// No more than discovery keeps at once, so a flood of made-up devices cannot grow it for as
// long as the wait lasts.
void remember(QHash<QString, DeviceInfo> &heard, const QList<DeviceInfo> &peers) {
    // A known device takes the newest record, so a changed name, port or receiving flag replaces
    // the old one. The limit holds back new identifiers alone: with the hash full, devices already
    // in it are still updated.
    for (const DeviceInfo &peer : peers) {
        const auto known = heard.find(peer.id);
        if (known != heard.end())
            *known = peer;
        else if (heard.size() < Limits{}.maxPeers)
            heard.insert(peer.id, peer);
    }
}

// By name, then by identifier: devices of the same name keep one order, whatever the hash's.
QList<DeviceInfo> sortedByName(const QHash<QString, DeviceInfo> &heard) {
    QList<DeviceInfo> devices = heard.values();
    // The identifiers are the hash's keys and so differ from each other; no two devices compare
    // equal, and std::sort, which is not stable, can give one result only.
    std::sort(devices.begin(), devices.end(), [](const DeviceInfo &a, const DeviceInfo &b) {
        return std::tie(a.name, a.id) < std::tie(b.name, b.id);
    });
    return devices;
}

} // namespace

QJsonObject deviceJson(const DeviceInfo &device) {
    // The code is worked out from the address. Values go in as the device gave them, without
    // printable, so a program reading the line gets the exact name.
    return QJsonObject{{QStringLiteral("id"), device.id},
                       {QStringLiteral("name"), device.name},
                       {QStringLiteral("code"), deviceCode(device.ip)},
                       {QStringLiteral("ip"), device.ip},
                       {QStringLiteral("port"), device.port},
                       {QStringLiteral("platform"), device.platform},
                       {QStringLiteral("receiving"), device.isReceiving}};
}

QStringList formatDeviceTable(const QList<DeviceInfo> &devices) {
    // The heading is a row like the others, so a translated heading longer than the values below
    // it widens its column too.
    QList<QStringList> rows{{Cli::tr("NAME"), Cli::tr("CODE"), Cli::tr("ADDRESS"),
                             Cli::tr("PLATFORM"), Cli::tr("RECEIVING")}};
    for (const DeviceInfo &device : devices) {
        rows.append({printable(device.name), deviceCode(device.ip),
                     QStringLiteral("%1:%2").arg(printable(device.ip)).arg(device.port),
                     printable(device.platform),
                     device.isReceiving ? Cli::tr("yes") : Cli::tr("no")});
    }
    // Measured over the finished cells, after translation and printable, since those are the texts
    // that get padded.
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList &row : std::as_const(rows)) {
        for (int column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    QStringList lines;
    for (const QStringList &row : std::as_const(rows)) {
        QString line;
        for (int column = 0; column < row.size(); ++column) {
            const bool last = column + 1 == row.size();
            // Two blanks part the columns: with NAME and Bravo in the first one the width is 5 and
            // the cell 7, so NAME gets three blanks and Bravo two. The last column is not padded,
            // which keeps blanks off the line's end.
            line += last ? row[column] : row[column].leftJustified(widths[column] + 2);
        }
        lines.append(line);
    }
    return lines;
}

int runPolicyChange(Console &console, const QString &configDir, const PolicyChange &change) {
    JsonPreferenceStore store(preferenceFileIn(configDir));
    DevicePolicies policies(store);
    // Looked up before the change, because forgetting the device would take away the name the
    // message shows.
    const std::optional<KnownDevice> kept = policies.device(change.deviceId);
    const QString device =
        kept && !kept->name.isEmpty()
            ? QStringLiteral("%1 (%2)").arg(printable(kept->name), printable(change.deviceId))
            : printable(change.deviceId);
    try {
        switch (change.action) {
        case PolicyChange::Action::forget:
            // Forgetting is the one action that needs a kept record. The others go ahead for an
            // unknown identifier, and their message then shows the identifier alone.
            if (!kept) {
                console.error(Cli::tr("wendrift-cli: no device %1 is kept").arg(device));
                return exitNotFound;
            }
            policies.forget(change.deviceId);
            console.print(Cli::tr("Forgot %1.").arg(device));
            return exitOk;
        case PolicyChange::Action::trust:
            policies.setPolicy(change.deviceId, ReceivePolicy::acceptAutomatically);
            console.print(Cli::tr("Requests from %1 are accepted automatically, up to %2.")
                              .arg(device, formatBytes(policies.autoAcceptLimit())));
            return exitOk;
        case PolicyChange::Action::block:
            policies.setPolicy(change.deviceId, ReceivePolicy::block);
            console.print(Cli::tr("Requests from %1 are declined.").arg(device));
            return exitOk;
        case PolicyChange::Action::ask:
            policies.setPolicy(change.deviceId, ReceivePolicy::ask);
            console.print(Cli::tr("Requests from %1 are asked about.").arg(device));
            return exitOk;
        }
    } catch (const PreferenceError &error) {
        // Each success message follows its store call, so a failed write ends here without having
        // been reported as done.
        throw CommandError(QString::fromUtf8(error.what()), exitFailed);
    }
    // Each case above returns; a value outside them would end up here.
    return exitOk;
}

QCoro::Task<int> runDevices(Host &host, Console &console, SignalWatcher &interrupts,
                            DevicesOptions options) {
    co_await host.start();
    // This is a report and not an end: the wait still runs, and the exit code stays exitOk.
    if (!host.hasNetwork())
        console.error(Cli::tr("wendrift-cli: no usable network: discovery needs an interface "
                              "with a LAN address"));

    QHash<QString, DeviceInfo> heard;
    // The loop compares with this count and not with zero, so it is an interrupt after this point
    // that ends the wait.
    const int interruptsBefore = interrupts.count();
    // The end is fixed once, so news from discovery does not lengthen the wait: with 3 s given and
    // a wake-up after 1 s, the next wait lasts 2 s at most.
    const auto deadline = Clock::now() + options.wait;
    while (interrupts.count() == interruptsBefore) {
        remember(heard, host.discovery().peers());
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast drops fractions, so less than a millisecond left counts as none, and no wait
        // begins with a zero or negative timeout.
        if (left.count() <= 0)
            break;
        co_await waitForDiscoveryOrInterrupt(host.discovery(), interrupts, left);
    }
    // An interrupt ends the loop right after the wait, before another look at the peers; this
    // takes in what came during that last wait.
    remember(heard, host.discovery().peers());
    const QList<DeviceInfo> devices = sortedByName(heard);

    // With no device heard, the JSON form prints nothing at all, so its output holds device lines
    // and no sentence.
    if (options.json) {
        for (const DeviceInfo &device : devices)
            console.print(QString::fromUtf8(
                QJsonDocument(deviceJson(device)).toJson(QJsonDocument::Compact)));
    } else if (devices.isEmpty()) {
        console.print(Cli::tr("No devices found."));
    } else {
        for (const QString &line : formatDeviceTable(devices))
            console.print(line);
    }
    co_return exitOk;
}

} // namespace wendrift::cli
