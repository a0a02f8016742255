/*
 * Turns the words after the program name into an Invocation, or into a HelpRequest when help is
 * asked for; a command line that cannot be run ends in a UsageError. parseArguments makes a first
 * pass that stops at the first word that is no option, which must be a known command. parseCommand
 * then parses the rest with a second parser, which knows that command's options and the global
 * ones again, and calls the command's own reader. Both passes fill the same GlobalOptions.
 */
#include "arguments.h"

#include "platform/json_preference_store.h"
#include "settings/settings_service.h"
#include "text.h"

#include <QCommandLineParser>
#include <QHostAddress>

#include <cmath>

namespace wendrift::cli {

namespace {

const QString program = QStringLiteral("wendrift-cli");

// The longest wait a command accepts: a day.
constexpr double maxWaitSeconds = 24 * 60 * 60;

QString toolHelp() {
    return Cli::tr(
               "Usage: wendrift-cli [--config-dir DIR] [--name NAME] [--port PORT] COMMAND ...\n"
               "\n"
               "Sends and receives files between devices on the local network.\n"
               "\n"
               "Commands:\n"
               "  devices   list the devices heard on the network, or set what receiving does\n"
               "            with one device's requests\n"
               "  receive   wait for transfers and save the files\n"
               "  send      send files and folders to a device\n"
               "  history   print the stored transfer history\n"
               "  doctor    tell why devices may not see each other\n"
               "\n"
               "Options:\n"
               "  --config-dir DIR  preference folder with the device's identity, name, save "
               "folder\n"
               "                    and history (default: the app's own, %1)\n"
               "  --name NAME       device name for this run only (not stored)\n"
               "  --port PORT       transfer port to announce and listen on (receive; default "
               "45679),\n"
               "                    or to check (doctor)\n"
               "  -h, --help        this help; 'wendrift-cli COMMAND --help' for a command's\n"
               "\n"
               "The options above may stand before or after any command; a command ignores\n"
               "those it has no use for (--port is for receive and doctor, --name not for\n"
               "history).\n"
               "Results go to standard output, errors to standard error.\n"
               "\n"
               "Exit codes: 0 done, 1 failed, declined or cancelled (doctor: a problem found),\n"
               "2 bad usage, 3 target device not found.\n")
        .arg(JsonPreferenceStore::defaultConfigDir());
}

// Picks the text by name and ends in the history help for whatever matches none of the tests.
// parseArguments therefore checks the name against its list of commands before it calls this. A
// new command needs its own branch here, or its --help would print the history text.
QString commandHelp(const QString &command) {
    if (command == QLatin1String("devices"))
        return Cli::tr(
            "Usage: wendrift-cli [global options] devices [--wait SECONDS] [--json]\n"
            "       wendrift-cli [global options] devices (--trust | --block | --ask | --forget) "
            "ID\n"
            "\n"
            "Listens for the devices on the local network and prints every one heard: name,\n"
            "device code, address:port, platform and whether it is receiving.\n"
            "\n"
            "  --wait SECONDS  how long to listen (default 5)\n"
            "  --json          one JSON object per device and line, with its id\n"
            "\n"
            "Or sets what receiving does with requests from the device of that id (as --json\n"
            "prints it), for the app and every receive that shares the preference folder:\n"
            "  --trust ID      accept automatically, up to the size set in the app (default\n"
            "                  1 GB) and while the files fit\n"
            "  --block ID      decline at once, without asking\n"
            "  --ask ID        ask, as for any other device\n"
            "  --forget ID     forget the device and its policy\n"
            "Anyone on the network can copy a device's id: trust is a convenience, not a\n"
            "safeguard.\n");
    if (command == QLatin1String("receive"))
        return Cli::tr(
            "Usage: wendrift-cli [global options] receive [--into DIR]\n"
            "                    [--accept-all | --decline-all | --ask]\n"
            "                    [--accept-from DEVICE]... [--once]\n"
            "\n"
            "Shows this device as receiving and answers transfer requests. Files are saved into\n"
            "the save folder. Ctrl-C cancels a running transfer, removes its partial files and\n"
            "stops.\n"
            "\n"
            "  --into DIR      save into DIR for this run only (not stored)\n"
            "  --ask           show each request and ask y/N on standard input (the default on\n"
            "                  a terminal; without one, requests are declined)\n"
            "  --accept-all    accept every request without asking\n"
            "  --decline-all   decline every request\n"
            "  --accept-from DEVICE\n"
            "                  accept the requests of this device without asking: a name\n"
            "                  (any case), a device code such as #472, or a device id;\n"
            "                  may be given more than once\n"
            "  --once          stop after the first request: exit 0 when every file arrived,\n"
            "                  1 otherwise\n"
            "\n"
            "Without --accept-all or --decline-all, the policies stored for devices apply\n"
            "(see 'wendrift-cli devices --help'): a trusted device's request is accepted, and\n"
            "any other is asked about. A blocked device's request is always declined.\n");
    if (command == QLatin1String("send"))
        return Cli::tr(
            "Usage: wendrift-cli [global options] send PATH... --to TARGET [--to TARGET]...\n"
            "                    [--wait SECONDS]\n"
            "\n"
            "Sends files and folders (every regular file inside, links not followed) to a\n"
            "device in receiving mode, or to several at once: every device is found first, then\n"
            "each gets its own send, and each line about one of them starts with its [name].\n"
            "Ctrl-C cancels every send.\n"
            "\n"
            "  --to TARGET     a device name, a device code such as #472, or an address such as\n"
            "                  192.168.1.20 or 192.168.1.20:45679 (no discovery needed then);\n"
            "                  repeat it to send to several devices\n"
            "  --wait SECONDS  how long to wait for each device to show up receiving (default 10)\n"
            "\n"
            "Exit codes: 0 every file arrived at every device; 1 a send failed, was declined or\n"
            "cancelled (the others still ran to their end); 2 bad usage, a device named twice or\n"
            "nothing to send; 3 a target not found (nothing was sent).\n");
    if (command == QLatin1String("doctor"))
        return Cli::tr(
            "Usage: wendrift-cli [global options] doctor [ADDRESS] [--wait SECONDS]\n"
            "\n"
            "Looks for devices for a while, then tells in one line each: the networks used\n"
            "and those left out, whether both ports are open, whether this device's own\n"
            "beacon comes back on each network, the devices heard and where, and whether a\n"
            "firewall lets the ports in. Given an IPv4 ADDRESS, also whether a Wendrift\n"
            "answers there. Lines start with ok, PROBLEM or note.\n"
            "\n"
            "  --wait SECONDS  how long to listen (default 3)\n"
            "\n"
            "Exit codes: 0 no problem found; 1 a problem found; 2 bad usage.\n");
    return Cli::tr("Usage: wendrift-cli [global options] history [--json]\n"
                   "\n"
                   "Prints the stored transfer history, newest first.\n"
                   "\n"
                   "  --json          one record per line, as stored\n");
}

// An option with a value name as its third argument, such as DIR, takes a value; one without is a
// plain flag. Help is a plain flag too: parse() neither prints nor exits for it, so parseArguments
// and parseCommand test it themselves.
const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption configDirOption(QStringLiteral("config-dir"), QString(),
                                         QStringLiteral("DIR"));
const QCommandLineOption nameOption(QStringLiteral("name"), QString(), QStringLiteral("NAME"));
const QCommandLineOption portOption(QStringLiteral("port"), QString(), QStringLiteral("PORT"));

void addGlobalOptions(QCommandLineParser &parser) {
    parser.addOptions({helpOption, configDirOption, nameOption, portOption});
}

// Uses parse() rather than process(), which would print the error and end the program itself. It
// fails on an unknown option or one that lacks its value. The command goes into the error to tell
// whose help fits, and is empty in the first pass.
void parseOrThrow(QCommandLineParser &parser, const QStringList &arguments,
                  const QString &command) {
    // parse() takes the first item for the program name and skips it. Without program in front,
    // `receive --once` would lose its first word.
    if (!parser.parse(QStringList{program} + arguments))
        throw UsageError(parser.errorText(), command);
}

// Values given after the command win over those before it.
void readGlobalOptions(const QCommandLineParser &parser, GlobalOptions &global,
                       const QString &command) {
    // Only options that were given are written, so the second pass leaves alone what the first one
    // read. `--port 5000 receive --port 6000` ends with 6000, while `--port 5000 receive` keeps
    // 5000. Within one pass, value() returns the last of several.
    if (parser.isSet(configDirOption)) {
        const QString dir = parser.value(configDirOption);
        if (dir.isEmpty())
            throw UsageError(Cli::tr("--config-dir needs a folder"), command);
        global.configDir = dir;
    }
    if (parser.isSet(nameOption)) {
        // Trimming comes before both checks: a name of blanks alone counts as empty, and blanks
        // around a name do not use up its allowed length.
        const QString name = parser.value(nameOption).trimmed();
        if (name.isEmpty() || name.size() > SettingsService::maxDeviceNameLength)
            throw UsageError(Cli::tr("--name needs a name of 1 to %1 characters")
                                 .arg(SettingsService::maxDeviceNameLength),
                             command);
        global.name = name;
    }
    if (parser.isSet(portOption)) {
        const QString text = parser.value(portOption);
        bool ok = false;
        // Parsing and range are separate tests, as uint holds far more than a port. 70000 parses
        // well, and without the second test the cast to quint16 would turn it into 4464. Base 10
        // is fixed, so `0x50` is refused.
        const uint port = text.toUInt(&ok, 10);
        if (!ok || port > 65535)
            throw UsageError(
                Cli::tr("--port needs a port number from 0 to 65535, not '%1'").arg(text), command);
        global.port = quint16(port);
    }
}

// Returns fallback when the option is absent. Otherwise the text is read as seconds, fractions
// allowed, and rounded to whole milliseconds: `2.5` becomes 2500 ms.
std::chrono::milliseconds readWait(const QCommandLineParser &parser,
                                   const QCommandLineOption &option,
                                   std::chrono::milliseconds fallback, const QString &command) {
    if (!parser.isSet(option))
        return fallback;
    const QString text = parser.value(option);
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > maxWaitSeconds)
        throw UsageError(Cli::tr("--wait needs a number of seconds from 0 to %1, not '%2'")
                             .arg(maxWaitSeconds)
                             .arg(text),
                         command);
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

void refuseArguments(const QStringList &positional, const QString &command) {
    if (!positional.isEmpty())
        throw UsageError(Cli::tr("unexpected argument '%1'").arg(positional.first()), command);
}

const QCommandLineOption waitOption(QStringLiteral("wait"), QString(), QStringLiteral("SECONDS"));
const QCommandLineOption jsonOption(QStringLiteral("json"));
const QCommandLineOption intoOption(QStringLiteral("into"), QString(), QStringLiteral("DIR"));
const QCommandLineOption acceptAllOption(QStringLiteral("accept-all"));
const QCommandLineOption declineAllOption(QStringLiteral("decline-all"));
// A flag for receive. The devices command has an `ask` of its own in policyOptions, which takes an
// ID. A parser refuses a second option of the same name, so the two must not be added to the same
// parser.
const QCommandLineOption askOption(QStringLiteral("ask"));
const QCommandLineOption onceOption(QStringLiteral("once"));
const QCommandLineOption toOption(QStringLiteral("to"), QString(), QStringLiteral("TARGET"));
const QCommandLineOption acceptFromOption(QStringLiteral("accept-from"), QString(),
                                          QStringLiteral("DEVICE"));
// parseCommand registers the options from this table and readDevicesOptions walks it to find the
// one given, so a row added here is both accepted and read. Each needs a value name, because the
// reader takes the first value of an option that is set.
const std::pair<QCommandLineOption, PolicyChange::Action> policyOptions[] = {
    {QCommandLineOption(QStringLiteral("trust"), QString(), QStringLiteral("ID")),
     PolicyChange::Action::trust},
    {QCommandLineOption(QStringLiteral("block"), QString(), QStringLiteral("ID")),
     PolicyChange::Action::block},
    {QCommandLineOption(QStringLiteral("ask"), QString(), QStringLiteral("ID")),
     PolicyChange::Action::ask},
    {QCommandLineOption(QStringLiteral("forget"), QString(), QStringLiteral("ID")),
     PolicyChange::Action::forget},
};

DevicesOptions readDevicesOptions(const QCommandLineParser &parser, const QString &command) {
    refuseArguments(parser.positionalArguments(), command);
    // The third member, change, is left out of the braces and so starts empty, which the loop
    // below relies on. Without --wait the time is the struct's own default, 5000 ms.
    DevicesOptions options{readWait(parser, waitOption, DevicesOptions{}.wait, command),
                           parser.isSet(jsonOption)};
    for (const auto &[option, action] : policyOptions) {
        if (!parser.isSet(option))
            continue;
        const QStringList ids = parser.values(option);
        // There are two ways to give too many. change is already set when another option matched
        // earlier in the table, as in `--trust A --block B`, and ids holds two values for `--trust
        // A --trust B`. The same id given twice is refused as well.
        if (options.change || ids.size() > 1)
            throw UsageError(Cli::tr("give one of --trust, --block, --ask and --forget, once"),
                             command);
        const QString id = ids.first().trimmed();
        if (id.isEmpty())
            throw UsageError(Cli::tr("--%1 needs a device id, as 'devices --json' prints it")
                                 .arg(option.names().first()),
                             command);
        options.change = PolicyChange{action, id};
    }
    return options;
}

ReceiveOptions readReceiveOptions(const QCommandLineParser &parser, const QString &command) {
    refuseArguments(parser.positionalArguments(), command);
    ReceiveOptions options;
    if (parser.isSet(intoOption)) {
        if (parser.value(intoOption).isEmpty())
            throw UsageError(Cli::tr("--into needs a folder"), command);
        options.into = parser.value(intoOption);
    }
    const std::pair<const QCommandLineOption &, AnswerMode> modes[] = {
        {askOption, AnswerMode::ask},
        {acceptAllOption, AnswerMode::acceptAll},
        {declineAllOption, AnswerMode::declineAll}};
    for (const auto &[option, mode] : modes) {
        if (!parser.isSet(option))
            continue;
        // Each option comes up once in this loop, however often it was typed, so `--ask --ask` is
        // accepted. A mode already set therefore comes from another flag, and `--ask --accept-all`
        // is refused.
        if (options.mode && *options.mode != mode)
            throw UsageError(Cli::tr("choose one of --ask, --accept-all and --decline-all"),
                             command);
        options.mode = mode;
    }
    for (const QString &value : parser.values(acceptFromOption)) {
        const QString device = value.trimmed();
        if (device.isEmpty())
            throw UsageError(
                Cli::tr("--accept-from needs a device name, a code such as #472 or an id"),
                command);
        // A leading # announces a code, so `#47` is refused here instead of being kept as a device
        // name. Text without the # goes into the list unchecked, whether it is meant as a name or
        // an id.
        if (device.startsWith(QLatin1Char('#')) && !isDeviceCode(device))
            throw UsageError(Cli::tr("'%1' is not a device code: codes are # and three digits, "
                                     "#100 to #999")
                                 .arg(device),
                             command);
        options.acceptFrom.append(device);
    }
    options.once = parser.isSet(onceOption);
    return options;
}

SendOptions readSendOptions(const QCommandLineParser &parser, const QString &command) {
    SendOptions options;
    // Every word that is no option counts as a path, before or after the options: `send a.txt --to
    // #472 b.txt` gives two paths. They are kept as typed; whether they exist is not looked at
    // here.
    options.paths = parser.positionalArguments();
    if (options.paths.isEmpty())
        throw UsageError(Cli::tr("send needs at least one file or folder"), command);
    if (!parser.isSet(toOption))
        throw UsageError(Cli::tr("send needs --to TARGET: a device name, a code such as "
                                 "#472 or an address"),
                         command);
    for (const QString &target : parser.values(toOption))
        options.targets.append(parseTarget(target));
    options.wait = readWait(parser, waitOption, SendOptions{}.wait, command);
    return options;
}

DoctorOptions readDoctorOptions(const QCommandLineParser &parser, const QString &command) {
    DoctorOptions options;
    options.wait = readWait(parser, waitOption, options.wait, command);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        refuseArguments(positional.mid(1), command);
    if (!positional.isEmpty()) {
        QHostAddress address;
        // setAddress alone is not enough: it also accepts IPv6 text such as `::1`, which the
        // protocol test then refuses. A host name fails in setAddress, as no lookup is made.
        if (!address.setAddress(positional.first()) ||
            address.protocol() != QAbstractSocket::IPv4Protocol)
            throw UsageError(
                Cli::tr("'%1' is no IPv4 address such as 192.168.1.20").arg(positional.first()),
                command);
        options.address = address.toString();
    }
    return options;
}

// Nothing when the command's help is asked for.
std::optional<CommandOptions> parseCommand(const QString &command, const QStringList &arguments,
                                           GlobalOptions &global) {
    // Left in its default mode, this parser takes options and other words in any order, unlike the
    // one in parseArguments. Besides the global options it gets only those of the one command, so
    // `history --wait 3` fails as an unknown option. The chain below ends in history, as
    // commandHelp does.
    QCommandLineParser parser;
    addGlobalOptions(parser);
    if (command == QLatin1String("devices")) {
        parser.addOptions({waitOption, jsonOption});
        for (const auto &[option, action] : policyOptions)
            parser.addOption(option);
    } else if (command == QLatin1String("receive")) {
        parser.addOptions({intoOption, acceptAllOption, declineAllOption, askOption,
                           acceptFromOption, onceOption});
    } else if (command == QLatin1String("send"))
        parser.addOptions({toOption, waitOption});
    else if (command == QLatin1String("doctor"))
        parser.addOption(waitOption);
    else
        parser.addOption(jsonOption);
    parseOrThrow(parser, arguments, command);
    // Help is tested before any value is read, so `send --help` shows the help instead of
    // complaining about missing paths. An option the command does not know still fails first, in
    // parseOrThrow.
    if (parser.isSet(helpOption))
        return std::nullopt;
    readGlobalOptions(parser, global, command);

    if (command == QLatin1String("devices"))
        return readDevicesOptions(parser, command);
    if (command == QLatin1String("receive"))
        return readReceiveOptions(parser, command);
    if (command == QLatin1String("send"))
        return readSendOptions(parser, command);
    if (command == QLatin1String("doctor"))
        return readDoctorOptions(parser, command);
    refuseArguments(parser.positionalArguments(), command);
    return HistoryOptions{parser.isSet(jsonOption)};
}

} // namespace

std::variant<Invocation, HelpRequest> parseArguments(const QStringList &arguments) {
    QCommandLineParser parser;
    // Everything from the command on stays unparsed and in order. In `--name Den send a.txt --wait
    // 3`, this pass reads the name and leaves send, a.txt, --wait and 3 as positional arguments.
    // In the default mode it would meet --wait, which it does not know, and fail.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    addGlobalOptions(parser);
    parseOrThrow(parser, arguments, QString());

    Invocation invocation;
    readGlobalOptions(parser, invocation.global, QString());
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        if (parser.isSet(helpOption))
            return HelpRequest{toolHelp()};
        throw UsageError(
            Cli::tr("a command is missing: devices, receive, send, history or doctor"));
    }

    const QString command = positional.first();
    static const QStringList commands = {QStringLiteral("devices"), QStringLiteral("receive"),
                                         QStringLiteral("send"), QStringLiteral("history"),
                                         QStringLiteral("doctor")};
    // This test has to come before parseCommand and commandHelp, since both treat a name they do
    // not recognise as history. Names match exactly, so `Send` is unknown.
    if (!commands.contains(command))
        throw UsageError(
            Cli::tr("unknown command '%1': use devices, receive, send, history or doctor")
                .arg(command));
    // Help asked for before the command, as in `--help send`, is answered at once, and the words
    // after the command are not parsed. `send --help` gets the same text by way of parseCommand
    // below.
    if (parser.isSet(helpOption))
        return HelpRequest{commandHelp(command)};

    GlobalOptions &global = invocation.global;
    std::optional<CommandOptions> options = parseCommand(command, positional.mid(1), global);
    if (!options)
        return HelpRequest{commandHelp(command)};
    invocation.command = std::move(*options);

    // Aliases and scripts put the global options before any command: those a command has no
    // use for are dropped, not refused.
    if (command != QLatin1String("receive") && command != QLatin1String("doctor"))
        global.port.reset();
    // By now both values have passed their checks, so `--port 99999 history` has already failed;
    // only well-formed values are dropped. History is left with configDir alone.
    if (command == QLatin1String("history"))
        global.name.reset();
    return invocation;
}

} // namespace wendrift::cli
