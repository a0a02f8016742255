#include "send_command.h"

#include "console.h"
#include "exit_code.h"
#include "host.h"
#include "identity/identity.h"
#include "progress_printer.h"
#include "signal_watcher.h"
#include "support/format.h"
#include "target.h"

#include <chrono>

namespace wendrift::cli {

namespace {

using Clock = std::chrono::steady_clock;

QString describe(const DeviceInfo &device) {
    return QStringLiteral("%1 (%2, %3:%4)")
        .arg(printable(device.name), deviceCode(device.ip), printable(device.ip))
        .arg(device.port);
}

// The one receiving peer the target names, waiting for it to show up.
QCoro::Task<DeviceInfo> findReceiver(Host &host, Console &console, SignalWatcher &interrupts,
                                     const Target &target, std::chrono::milliseconds wait) {
    const QString wanted = printable(target.text);
    if (!host.hasNetwork())
        console.error(
            QStringLiteral("wendrift-cli: no usable network to find %1 on; an address such as "
                           "192.168.1.20 needs no discovery")
                .arg(wanted));
    console.status(QStringLiteral("Looking for %1…").arg(wanted));

    const int interruptsBefore = interrupts.count();
    const auto deadline = Clock::now() + wait;
    QList<DeviceInfo> matches;
    while (true) {
        matches = matchingPeers(target, host.discovery().peers());
        QList<DeviceInfo> receivers = matches;
        receivers.removeIf([](const DeviceInfo &peer) { return !peer.isReceiving; });
        if (receivers.size() == 1) {
            console.clearStatus();
            co_return receivers.first();
        }
        if (receivers.size() > 1) {
            QStringList names;
            for (const DeviceInfo &peer : std::as_const(receivers))
                names.append(describe(peer));
            throw CommandError(
                QStringLiteral("%1 names several devices: %2; give the address instead")
                    .arg(wanted, names.join(QStringLiteral(", "))),
                exitNotFound);
        }
        if (interrupts.count() != interruptsBefore)
            throw CommandError(QStringLiteral("Send cancelled."), exitFailed);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        co_await waitForDiscoveryOrInterrupt(host.discovery(), interrupts, left);
    }
    if (!matches.isEmpty())
        throw CommandError(
            QStringLiteral("%1 is not in receiving mode").arg(describe(matches.first())),
            exitNotFound);
    throw CommandError(QStringLiteral("no device %1 found on the network").arg(wanted),
                       exitNotFound);
}

} // namespace

QCoro::Task<int> runSend(Host &host, Console &console, SignalWatcher &interrupts,
                         SendOptions options, QList<FileSource> files) {
    const int interruptsBefore = interrupts.count();
    co_await host.start();
    DeviceInfo target;
    if (options.target.kind == Target::Kind::address)
        target = deviceAtAddress(options.target);
    else
        target = co_await findReceiver(host, console, interrupts, options.target, options.wait);

    if (interrupts.count() != interruptsBefore)
        throw CommandError(QStringLiteral("Send cancelled."), exitFailed);

    qint64 total = 0;
    for (const FileSource &file : std::as_const(files))
        total += file.size;
    console.print(QStringLiteral("Sending %1 (%2) to %3")
                      .arg(countedNoun(files.size(), QStringLiteral("file")), formatBytes(total),
                           describe(target)));

    FileTransferService &transfers = host.transfers();
    ProgressPrinter printer(transfers, console);
    QList<TransferItemPtr> items;
    const QMetaObject::Connection cancel =
        QObject::connect(&interrupts, &SignalWatcher::received, &transfers, [&] {
            console.print(QStringLiteral("Cancelling…"));
            transfers.cancelCurrentSend();
        });
    co_await transfers.sendFiles(
        files,
        [&](const QList<TransferItemPtr> &created) {
            items = created;
            printer.track(items);
        },
        target);
    QObject::disconnect(cancel);
    printer.stop();

    const TransferSummary summary = summarize(items, TransferDirection::sending, target.name);
    if (!summary.ok)
        throw CommandError(summary.text, exitFailed);
    console.print(summary.text);
    co_return exitOk;
}

} // namespace wendrift::cli
