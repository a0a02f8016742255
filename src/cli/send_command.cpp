/*
 * Sends one list of files to one or more devices. runSend first turns each target into a device,
 * directly for an address and through findReceiver for the rest, and sends nothing until all are
 * found. It then starts one sendTo for each device, and these run side by side, each with its own
 * progress printer and label. They share one list of transfer ids, through which an interrupt
 * cancels them together. Failures before the sending are thrown as CommandError with an exit code;
 * later ones are printed and show in the result.
 */
#include "send_command.h"

#include "console.h"
#include "exit_code.h"
#include "host.h"
#include "identity/identity.h"
#include "progress_printer.h"
#include "signal_watcher.h"
#include "support/format.h"
#include "target.h"
#include "text.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace wendrift::cli {

namespace {

using Clock = std::chrono::steady_clock;

QString describe(const DeviceInfo &device) {
    return QStringLiteral("%1 (%2, %3:%4)")
        .arg(printable(device.name), deviceCode(device.ip), printable(device.ip),
             QString::number(device.port));
}

// The one receiving peer the target names, waiting for it to show up.
QCoro::Task<DeviceInfo> findReceiver(Host &host, Console &console, SignalWatcher &interrupts,
                                     const Target &target, std::chrono::milliseconds wait) {
    const QString wanted = printable(target.text);
    if (!host.hasNetwork())
        console.error(Cli::tr("wendrift-cli: no usable network to find %1 on; an address such as "
                              "192.168.1.20 needs no discovery")
                          .arg(wanted));
    console.status(Cli::tr("Looking for %1…").arg(wanted));

    // Interrupts are noticed by comparing counts, so one that comes during a wait is seen on the
    // next round.
    const int interruptsBefore = interrupts.count();
    const auto deadline = Clock::now() + wait;
    QList<DeviceInfo> matches;
    while (true) {
        // Kept beyond the loop with the peers that are not receiving, so that the error can tell a
        // device that is not ready from one not found. The peers are read before the deadline is
        // checked, so even a wait of 0 finds a device already known.
        matches = matchingPeers(target, host.discovery().peers());
        QList<DeviceInfo> receivers = matches;
        receivers.removeIf([](const DeviceInfo &peer) { return !peer.isReceiving; });
        if (receivers.size() == 1) {
            console.clearStatus();
            co_return receivers.first();
        }
        // Ends the search at once, as waiting longer would not settle which of them is meant.
        if (receivers.size() > 1) {
            QStringList names;
            for (const DeviceInfo &peer : std::as_const(receivers))
                names.append(describe(peer));
            throw CommandError(Cli::tr("%1 names several devices: %2; give the address instead")
                                   .arg(wanted, names.join(QStringLiteral(", "))),
                               exitNotFound);
        }
        if (interrupts.count() != interruptsBefore)
            throw CommandError(Cli::tr("Send cancelled."), exitFailed);
        // The cast drops fractions, so with 0.4 ms left this is 0 and the loop ends instead of
        // waiting for no time.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        // Waits only for the time left, so being woken repeatedly does not push the deadline back.
        co_await waitForDiscoveryOrInterrupt(host.discovery(), interrupts, left);
    }
    if (!matches.isEmpty())
        throw CommandError(Cli::tr("%1 is not in receiving mode").arg(describe(matches.first())),
                           exitNotFound);
    throw CommandError(Cli::tr("no device %1 found on the network").arg(wanted), exitNotFound);
}

// What starts each line about a device when there are several: its name, with its address
// where two of them share the name.
QString labelOf(const DeviceInfo &device, const QList<DeviceInfo> &devices) {
    if (devices.size() == 1)
        return {};
    // The device itself is in the list and is counted too, so 1 means that the name is unique.
    const auto sameName = std::count_if(devices.begin(), devices.end(),
                                        [&](const DeviceInfo &d) { return d.name == device.name; });
    const QString name =
        sameName == 1
            ? printable(device.name)
            : QStringLiteral("%1 %2:%3").arg(printable(device.name), device.ip).arg(device.port);
    return QStringLiteral("[%1] ").arg(name);
}

// Sends the files to one device, following its progress, and reports how it went; answers
// whether every file arrived.
QCoro::Task<bool> sendTo(FileTransferService &transfers, Console &console,
                         const QList<FileSource> &files, const DeviceInfo &target, QString label,
                         QStringList &ids) {
    ProgressPrinter printer(transfers, console, label);
    QList<TransferItemPtr> items;
    // Named: g++ 12 destroys a temporary argument of a coroutine twice.
    const std::function<void(const QList<TransferItemPtr> &)> onItemsCreated =
        [&](const QList<TransferItemPtr> &created) {
            // The records are kept for the summary, and their ids join the list shared by all
            // sends, which the interrupt handler passes on.
            items = created;
            for (const TransferItemPtr &item : created)
                ids.append(item->id);
            printer.track(items);
        };
    co_await transfers.sendFiles(files, onItemsCreated, target);
    // The last files and the cleared live line have to come before the summary.
    printer.stop();

    const TransferSummary summary = summarize(items, TransferDirection::sending, target.name);
    if (summary.ok)
        console.print(label + summary.text);
    else
        console.error(QStringLiteral("wendrift-cli: ") + label + summary.text);
    co_return summary.ok;
}

} // namespace

QCoro::Task<int> runSend(Host &host, Console &console, SignalWatcher &interrupts,
                         SendOptions options, QList<FileSource> files) {
    // Taken before the start, so that an interrupt during it is noticed by the check after the
    // search.
    const int interruptsBefore = interrupts.count();
    // Sending to addresses alone needs neither discovery nor a socket to listen on.
    const bool addressesOnly =
        std::all_of(options.targets.cbegin(), options.targets.cend(),
                    [](const Target &target) { return target.kind == Target::Kind::address; });
    co_await host.start(addressesOnly ? FileTransferService::Network::none
                                      : FileTransferService::Network::start);
    // Every device is found before anything is sent to any of them.
    QList<DeviceInfo> targets;
    for (const Target &wanted : std::as_const(options.targets)) {
        DeviceInfo target;
        if (wanted.kind == Target::Kind::address)
            target = deviceAtAddress(wanted);
        else
            target = co_await findReceiver(host, console, interrupts, wanted, options.wait);
        // Compares what the targets resolved to, not how they were written, so a device given once
        // by name and once by address is caught.
        for (const DeviceInfo &found : std::as_const(targets)) {
            if (found.ip == target.ip && found.port == target.port)
                throw CommandError(Cli::tr("%1 is named more than once").arg(describe(target)),
                                   exitUsage);
        }
        targets.append(target);
    }

    // A search for an address does not take place, and a receiver found at once returns before the
    // interrupts are looked at, so they are checked again here. Later ones go to the handler
    // connected below.
    if (interrupts.count() != interruptsBefore)
        throw CommandError(Cli::tr("Send cancelled."), exitFailed);

    qint64 total = 0;
    // The size of one copy; each device's line shows this same figure, however many devices there
    // are.
    for (const FileSource &file : std::as_const(files))
        total += file.size;
    for (const DeviceInfo &target : std::as_const(targets))
        console.print(labelOf(target, targets) +
                      Cli::tr("Sending %n file(s) (%1) to %2", nullptr, int(files.size()))
                          .arg(formatBytes(total), describe(target)));

    FileTransferService &transfers = host.transfers();
    QStringList ids;
    // The handler refers to locals of this coroutine and reads ids when the signal comes, so it
    // covers the transfers created by then. It has to be disconnected before those locals go.
    const QMetaObject::Connection cancel =
        QObject::connect(&interrupts, &SignalWatcher::received, &transfers, [&] {
            console.print(Cli::tr("Cancelling…"));
            transfers.cancelSend(ids);
        });
    // The sends start at once and run side by side; each is awaited in turn.
    std::vector<QCoro::Task<bool>> sends;
    // Each send keeps references to files, ids and its entry in targets, so these must stay in
    // place and unchanged in layout until all sends have been awaited.
    for (const DeviceInfo &target : std::as_const(targets))
        sends.push_back(sendTo(transfers, console, files, target, labelOf(target, targets), ids));
    bool allArrived = true;
    for (const QCoro::Task<bool> &send : sends) {
        // Awaited on a line of its own: inside the && below, the first failure would skip the wait
        // for the remaining sends.
        const bool arrived = co_await send;
        allArrived = allArrived && arrived;
    }
    QObject::disconnect(cancel);
    co_return allArrived ? exitOk : exitFailed;
}

} // namespace wendrift::cli
