// wendrift-cli: the core without a window — discover devices, send, receive, read the history.

#include "arguments.h"
#include "console.h"
#include "devices_command.h"
#include "doctor_command.h"
#include "exit_code.h"
#include "file_sources.h"
#include "history_command.h"
#include "host.h"
#include "receive_command.h"
#include "send_command.h"
#include "signal_watcher.h"
#include "support/logging.h"
#include "support/translations.h"
#include "text.h"

#include "config/config.h"
#include "platform/json_preference_store.h"
#include "support/detached.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdlib>
#include <exception>
#include <functional>

#include <unistd.h>

using namespace wendrift;
using namespace wendrift::cli;

namespace {

// A second Ctrl-C while the first one's clean-up runs leaves at once, as shells expect.
constexpr int interruptedExitCode = 130;

// Names the command whose help fits the mistake: an error from send gives "Try 'wendrift-cli send
// --help'.", and one without a command leaves no stray blank before --help.
void reportUsage(Console &console, const UsageError &error) {
    console.error(QStringLiteral("wendrift-cli: ") + error.message);
    const QString command = error.command.isEmpty() ? QString() : error.command + QLatin1Char(' ');
    console.error(Cli::tr("Try 'wendrift-cli %1--help'.").arg(command));
}

// Runs a command on the event loop, ends what it left running, and ends the loop with its
// exit code.
QCoro::Task<> runToEnd(Console &console, Host &host, std::function<QCoro::Task<int>()> command) {
    // This value stands when the command ends with an exception other than CommandError, which
    // brings no code of its own.
    int exitCode = exitFailed;
    try {
        exitCode = co_await command();
    } catch (const CommandError &error) {
        console.error(QStringLiteral("wendrift-cli: ") + error.message);
        exitCode = error.exitCode;
    } catch (const std::exception &error) {
        console.error(QStringLiteral("wendrift-cli: ") + QString::fromUtf8(error.what()));
    }
    // A handler cannot hold a co_await, so the shutdown comes after the try block; there it runs
    // after success and failure alike, and before the loop ends.
    co_await host.shutdown();
    // This becomes the return value of exec in runNetworkCommand.
    QCoreApplication::exit(exitCode);
}

// Picks the command by the type of its options and wraps it for runToEnd, without starting it. The
// options are copied into the lambda, but the host, console, interrupts, files and invocation are
// held by reference and must live until the event loop has ended.
std::function<QCoro::Task<int>()> commandFor(const Invocation &invocation, Host &host,
                                             Console &console, SignalWatcher &interrupts,
                                             const QList<FileSource> &files) {
    const CommandOptions &options = invocation.command;
    if (const auto *devices = std::get_if<DevicesOptions>(&options))
        return [&, devices = *devices] { return runDevices(host, console, interrupts, devices); };
    if (const auto *doctor = std::get_if<DoctorOptions>(&options))
        return [&, doctor = *doctor] {
            // The port to examine travels in this Config alone. The host gets port 0 for this
            // command, so it does not itself take the port being checked.
            Config ports;
            ports.ports.transfer = invocation.global.port.value_or(ports.ports.transfer);
            return runDoctor(host, console, ports, doctor);
        };
    if (const auto *receive = std::get_if<ReceiveOptions>(&options))
        return [&, receive = *receive] {
            return runReceive(host, console, interrupts, receive, ::isatty(STDIN_FILENO) == 1);
        };
    // The last choice: history is dealt with in main, and std::get throws if the options are of
    // another type than SendOptions.
    return [&, send = std::get<SendOptions>(options)] {
        return runSend(host, console, interrupts, send, files);
    };
}

// Sets up what a network command needs and blocks in the event loop until runToEnd ends it. The
// locals here outlive the loop, which the references held by the running command depend on.
int runNetworkCommand(const Invocation &invocation, const QString &configDir, Console &console) {
    QList<FileSource> files;
    if (const auto *send = std::get_if<SendOptions>(&invocation.command)) {
        // Done before the host exists, so a mistyped path ends the tool before it opens a socket
        // or touches the stored identity.
        const CollectedSources collected = collectSources(send->paths);
        for (const QString &warning : collected.warnings)
            console.error(QStringLiteral("wendrift-cli: ") + warning);
        files = collected.files;
    }

    SignalWatcher interrupts;
    // The first interrupt is left to the running command, which watches the count and winds down
    // by itself.
    QObject::connect(&interrupts, &SignalWatcher::received, &interrupts, [&] {
        if (interrupts.count() < 2)
            return;
        console.error(Cli::tr("wendrift-cli: interrupted again, leaving at once"));
        // Runs no destructors and no exit handlers, so clean-up still under way is cut off.
        std::_Exit(interruptedExitCode);
    });

    const auto *receive = std::get_if<ReceiveOptions>(&invocation.command);
    // A port on the command line becomes the listening port for receive alone: with 5000 given,
    // receive listens on 5000, while send keeps 0.
    Host host(HostOptions{
        .configDir = configDir,
        .deviceName = invocation.global.name,
        .saveFolder = receive ? receive->into : std::nullopt,
        .transferPort =
            receive ? invocation.global.port.value_or(Config{}.ports.transfer) : quint16(0),
        .storedId = receive || std::holds_alternative<SendOptions>(invocation.command),
    });
    // Starts the command from inside the running loop. Called directly, a command that finished
    // without waiting would call exit before exec, where it has no effect, and the loop would then
    // never end.
    QTimer::singleShot(0, [&] {
        runDetached(
            runToEnd(console, host, commandFor(invocation, host, console, interrupts, files)),
            "command");
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    printLogLinesAsWritten();
    QCoreApplication::setApplicationName(QStringLiteral("wendrift-cli"));
    // Comes before the first translated text, including the column widths that the history keeps
    // from its first line.
    installTranslations();
    // The core's diagnostic lines, its warnings too, are for developers: what a user needs
    // to know the commands say themselves. QT_LOGGING_RULES can bring them back.
    QLoggingCategory::setFilterRules(
        QStringLiteral("default.debug=false\ndefault.info=false\ndefault.warning=false\n"
                       "wendrift.*=false"));
    Console console;

    // Catches what is thrown before the event loop runs: bad arguments, unusable paths, a host
    // that cannot be made. Failures inside a running command are handled in runToEnd.
    try {
        const auto parsed = parseArguments(QCoreApplication::arguments().mid(1));
        if (const auto *help = std::get_if<HelpRequest>(&parsed)) {
            console.prompt(help->text);
            return exitOk;
        }
        const Invocation &invocation = std::get<Invocation>(parsed);
        const QString configDir =
            invocation.global.configDir.value_or(JsonPreferenceStore::defaultConfigDir());
        // History and policy changes return from here, so they work without a network and without
        // the event loop.
        if (const auto *history = std::get_if<HistoryOptions>(&invocation.command))
            return runHistory(console, configDir, *history);
        if (const auto *devices = std::get_if<DevicesOptions>(&invocation.command);
            devices && devices->change)
            return runPolicyChange(console, configDir, *devices->change);
        return runNetworkCommand(invocation, configDir, console);
    } catch (const UsageError &error) {
        reportUsage(console, error);
        return exitUsage;
    } catch (const CommandError &error) {
        console.error(QStringLiteral("wendrift-cli: ") + error.message);
        return error.exitCode;
    }
}
