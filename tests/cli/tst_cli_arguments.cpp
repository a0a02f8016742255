/*
 * Checks parseArguments() with tables of command lines, each sorted by how the call must end: an
 * Invocation, a thrown UsageError or a HelpRequest. For the first kind, the describe() helpers
 * flatten the parsed result into one line of text, so a row states every expected field at once,
 * defaults included. Refusals are compared by a piece of their message and the command they name,
 * help by its first line.
 */
#include "arguments.h"

#include <QTest>

using namespace wendrift::cli;

namespace {

// A dash stands for an option not given; one given as an empty text would show as nothing at all.
QString text(const std::optional<QString> &value) {
    return value.value_or(QStringLiteral("-"));
}

QString describe(const Target &target) {
    // Indexed by the number of the target's kind, so the words must stay in the order of the
    // enumerators. The same holds for the word arrays in the function below.
    const char *kinds[] = {"name", "code", "address"};
    return QStringLiteral("%1:%2:%3")
        .arg(QLatin1String(kinds[int(target.kind)]), target.text)
        .arg(target.port);
}

// One line that says everything a parsed command line holds, so a table can compare it.
QString describe(const Invocation &invocation) {
    const GlobalOptions &global = invocation.global;
    // The port is tested for presence, not for its value, so --port 0 shows as port=0 and a
    // missing port as a dash.
    QString line = QStringLiteral("config=%1 name=%2 port=%3 | ")
                       .arg(text(global.configDir), text(global.name),
                            global.port ? QString::number(*global.port) : QStringLiteral("-"));
    if (const auto *devices = std::get_if<DevicesOptions>(&invocation.command)) {
        const char *actions[] = {"trust", "block", "ask", "forget"};
        line +=
            QStringLiteral("devices wait=%1 json=%2").arg(devices->wait.count()).arg(devices->json);
        // Added only when a policy change was asked for, so a plain listing ends after json.
        if (devices->change)
            line += QStringLiteral(" %1=%2").arg(
                QLatin1String(actions[int(devices->change->action)]), devices->change->deviceId);
        return line;
    }
    if (const auto *receive = std::get_if<ReceiveOptions>(&invocation.command)) {
        const char *modes[] = {"ask", "accept-all", "decline-all"};
        // A mode that was not given shows as a dash, which keeps it apart from an explicit --ask.
        line +=
            QStringLiteral("receive into=%1 mode=%2 once=%3")
                .arg(text(receive->into),
                     receive->mode ? QLatin1String(modes[int(*receive->mode)]) : QLatin1String("-"))
                .arg(receive->once);
        if (!receive->acceptFrom.isEmpty())
            line += QStringLiteral(" from=") + receive->acceptFrom.join(QLatin1Char('|'));
        return line;
    }
    if (const auto *send = std::get_if<SendOptions>(&invocation.command)) {
        // Targets are joined with + and paths with a comma, both in the order parsed, so a row
        // also pins that order.
        QStringList targets;
        for (const Target &target : send->targets)
            targets.append(describe(target));
        return line + QStringLiteral("send paths=%1 to=%2 wait=%3")
                          .arg(send->paths.join(QLatin1Char(',')), targets.join(QLatin1Char('+')))
                          .arg(send->wait.count());
    }
    if (const auto *doctor = std::get_if<DoctorOptions>(&invocation.command))
        return line + QStringLiteral("doctor wait=%1 address=%2")
                          .arg(doctor->wait.count())
                          .arg(text(doctor->address));
    // History is what remains. std::get throws for another alternative, so a new command needs its
    // own branch above this line.
    return line +
           QStringLiteral("history json=%1").arg(std::get<HistoryOptions>(invocation.command).json);
}

} // namespace

// QTest runs each test slot once per row of the slot with the same name plus _data, and QFETCH
// reads the columns by name. The names of slots and columns therefore have to match.
class ArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    // The arguments start after the program's name. Waits are typed in seconds and expected in
    // milliseconds.
    void readsCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");

        QTest::addRow("devices with defaults")
            << QStringList{"devices"} << "config=- name=- port=- | devices wait=5000 json=0";
        // The fraction must survive the conversion: 2.5 seconds become 2500 ms.
        QTest::addRow("global options before the command")
            << QStringList{"--config-dir", "/c",     "--name", "Bob",
                           "devices",      "--wait", "2.5",    "--json"}
            << "config=/c name=Bob port=- | devices wait=2500 json=1";
        QTest::addRow("global options after the command, in = form")
            << QStringList{"devices", "--json", "--name=Bob", "--config-dir=/c"}
            << "config=/c name=Bob port=- | devices wait=5000 json=1";
        // Only the outer blanks go; the one inside the name stays. The row also shows that a wait
        // of 0 is valid.
        QTest::addRow("a name is trimmed")
            << QStringList{"--name", "  Living Room  ", "devices", "--wait", "0"}
            << "config=- name=Living Room port=- | devices wait=0 json=0";
        QTest::addRow("receive with everything")
            << QStringList{"--port", "45680", "receive", "--into", "/in", "--accept-all", "--once"}
            << "config=- name=- port=45680 | receive into=/in mode=accept-all once=1";
        // No mode is filled in here, so the caller can tell that none was chosen.
        QTest::addRow("receive leaves the mode to the terminal")
            << QStringList{"receive"} << "config=- name=- port=- | receive into=- mode=- once=0";
        // Repeating one mode is harmless; two different ones are refused in the table further
        // down.
        QTest::addRow("the same mode twice")
            << QStringList{"receive", "--ask", "--ask"}
            << "config=- name=- port=- | receive into=- mode=ask once=0";
        // The option may be repeated, in either form, and its values keep their order. It does not
        // count as an answer mode, so --decline-all may stand beside it.
        QTest::addRow("accept from names, codes and ids beside a mode")
            << QStringList{"receive",         "--accept-from",
                           " Maya's Laptop ", "--accept-from=#472",
                           "--decline-all",   "--accept-from",
                           "3f2a-id"}
            << "config=- name=- port=- | receive into=- mode=decline-all once=0 "
               "from=Maya's Laptop|#472|3f2a-id";
        QTest::addRow("trust a device")
            << QStringList{"devices", "--trust", "3f2a-id"}
            << "config=- name=- port=- | devices wait=5000 json=0 trust=3f2a-id";
        QTest::addRow("block, the id trimmed")
            << QStringList{"devices", "--block= 3f2a-id "}
            << "config=- name=- port=- | devices wait=5000 json=0 block=3f2a-id";
        // Under devices, --ask takes a device id and changes a policy; under receive it is an
        // answer mode without a value.
        QTest::addRow("back to asking")
            << QStringList{"devices", "--ask", "3f2a-id"}
            << "config=- name=- port=- | devices wait=5000 json=0 ask=3f2a-id";
        QTest::addRow("forget a device")
            << QStringList{"devices", "--forget", "3f2a-id"}
            << "config=- name=- port=- | devices wait=5000 json=0 forget=3f2a-id";
        // Zero is valid for this device's own port, unlike the port of a target, which is refused
        // below.
        QTest::addRow("port 0 picks any free port")
            << QStringList{"--port", "0", "receive", "--decline-all"}
            << "config=- name=- port=0 | receive into=- mode=decline-all once=0";
        // A name carries no port, which shows as 0. The default wait of send is 10000 ms, twice
        // that of devices.
        QTest::addRow("send by name, paths before the option")
            << QStringList{"send", "a.txt", "dir", "--to", "Bravo"}
            << "config=- name=- port=- | send paths=a.txt,dir to=name:Bravo:0 wait=10000";
        QTest::addRow("send by code")
            << QStringList{"send", "--to=#472", "a.txt", "--wait", "0.25"}
            << "config=- name=- port=- | send paths=a.txt to=code:#472:0 wait=250";
        // After -- nothing is read as an option, so a path may begin with a dash.
        QTest::addRow("send to an address and port, a path after --")
            << QStringList{"send", "--to", "10.0.0.2:5000", "--", "-dash.txt"}
            << "config=- name=- port=- | send paths=-dash.txt to=address:10.0.0.2:5000 wait=10000";
        // The parser itself fills in 45679 for an address without a port; names and codes keep 0.
        QTest::addRow("send to an address takes the standard port")
            << QStringList{"send", "x", "--to", "192.168.1.20"}
            << "config=- name=- port=- | send paths=x to=address:192.168.1.20:45679 wait=10000";
        // All three kinds may be mixed in one command, and they are neither sorted nor grouped by
        // kind.
        QTest::addRow("send to several devices, in the order given")
            << QStringList{"send", "a.txt", "--to", "Bravo", "--to=#472", "--to", "10.0.0.2"}
            << "config=- name=- port=- | send paths=a.txt "
               "to=name:Bravo:0+code:#472:0+address:10.0.0.2:45679 wait=10000";
        QTest::addRow("history") << QStringList{"history", "--json"}
                                 << "config=- name=- port=- | history json=1";
        QTest::addRow("doctor with defaults")
            << QStringList{"doctor"} << "config=- name=- port=- | doctor wait=3000 address=-";
        // The address is the command's own argument, while the port stays a global option: 45680
        // is not attached to the address.
        QTest::addRow("doctor asking an address, the port to check given")
            << QStringList{"--port", "45680", "doctor", "192.168.1.20", "--wait", "1"}
            << "config=- name=- port=45680 | doctor wait=1000 address=192.168.1.20";

        // Aliases put the global options before whatever command follows; a command keeps
        // those it uses and drops the others.
        const struct {
            // The first entry is the command's word, which also names the rows made from it.
            QStringList arguments;
            // The expected line after the global part, with the command's defaults.
            QString shown;
            // Whether the command keeps --name; if not, the expected line has a dash in its place.
            bool usesName;
            // The same for --port, which of these commands only receive and doctor keep.
            bool usesPort;
        } commands[] = {
            {{"devices"}, "devices wait=5000 json=0", true, false},
            {{"receive", "--decline-all"}, "receive into=- mode=decline-all once=0", true, true},
            {{"send", "a", "--to", "B"}, "send paths=a to=name:B:0 wait=10000", true, false},
            {{"history"}, "history json=0", false, false},
            {{"doctor"}, "doctor wait=3000 address=-", true, true},
        };
        // Five commands with three options each give fifteen rows.
        for (const auto &command : commands) {
            const QString name = command.arguments.first();
            // Every command keeps the config folder, so this row needs no flag.
            QTest::addRow("--config-dir before %s", qPrintable(name))
                << QStringList{"--config-dir", "/c"} + command.arguments
                << "config=/c name=- port=- | " + command.shown;
            // For devices the name shows as Bob, for history as a dash; in neither case is the
            // option an error.
            QTest::addRow("--name before %s", qPrintable(name))
                << QStringList{"--name", "Bob"} + command.arguments
                << QStringLiteral("config=- name=%1 port=- | ")
                           .arg(command.usesName ? "Bob" : "-") +
                       command.shown;
            QTest::addRow("--port before %s", qPrintable(name))
                << QStringList{"--port", "45680"} + command.arguments
                << QStringLiteral("config=- name=- port=%1 | ")
                           .arg(command.usesPort ? "45680" : "-") +
                       command.shown;
        }
        // Dropping works the same on the other side of the command word, and in the = form.
        QTest::addRow("unused options after the command")
            << QStringList{"history", "--json", "--name", "Bob", "--port=1"}
            << "config=- name=- port=- | history json=1";
    }

    void readsCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const auto parsed = parseArguments(arguments);
        // The result may also hold a HelpRequest, so the alternative is checked before std::get
        // reads it.
        QVERIFY(std::holds_alternative<Invocation>(parsed));
        QCOMPARE(describe(std::get<Invocation>(parsed)), expected);
    }

    // The message column holds a piece of the expected text. The command column holds the command
    // the error names, and is empty when the refusal comes before a command is known.
    void refusesBadCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("command");

        // A name of 65 characters must already be too long.
        const QString longName(65, QLatin1Char('n'));
        QTest::addRow("no command") << QStringList{} << "a command is missing"
                                    << "";
        // Bob is taken as the value of --name, so no word is left to be the command.
        QTest::addRow("only options") << QStringList{"--name", "Bob"} << "a command is missing"
                                      << "";
        QTest::addRow("unknown command")
            << QStringList{"frobnicate"} << "unknown command 'frobnicate'"
            << "";
        QTest::addRow("unknown option")
            << QStringList{"devices", "--bogus"} << "Unknown option 'bogus'"
            << "devices";
        QTest::addRow("missing value")
            << QStringList{"devices", "--wait"} << "Missing value after '--wait'"
            << "devices";
        // The -1 must be read as the value of --wait rather than as an unknown option, or the
        // message would differ.
        QTest::addRow("negative wait") << QStringList{"devices", "--wait", "-1"} << "--wait needs"
                                       << "devices";
        QTest::addRow("wait not a number")
            << QStringList{"send", "a", "--to", "B", "--wait", "soon"} << "--wait needs"
            << "send";
        // As inf is a valid spelling of a floating-point number, a check that the value is numeric
        // would not be enough.
        QTest::addRow("endless wait") << QStringList{"devices", "--wait", "inf"} << "--wait needs"
                                      << "devices";
        QTest::addRow("stray argument")
            << QStringList{"devices", "now"} << "unexpected argument 'now'"
            << "devices";
        // One above the highest TCP port. The option stands before the command, so the error names
        // none; in the next row it follows receive and the error names it.
        QTest::addRow("port too large")
            << QStringList{"--port", "65536", "receive"} << "--port needs"
            << "";
        QTest::addRow("port not a number")
            << QStringList{"receive", "--port", "http"} << "--port needs"
            << "receive";
        // Trimming comes before the check for emptiness, so blanks alone count as no name.
        QTest::addRow("empty name") << QStringList{"--name", "  ", "devices"} << "--name needs"
                                    << "";
        QTest::addRow("name too long")
            << QStringList{"--name", longName, "devices"} << "--name needs"
            << "";
        QTest::addRow("empty config folder")
            << QStringList{"--config-dir=", "history"} << "--config-dir needs"
            << "";
        QTest::addRow("empty save folder") << QStringList{"receive", "--into="} << "--into needs"
                                           << "receive";
        QTest::addRow("two answer modes")
            << QStringList{"receive", "--accept-all", "--decline-all"} << "choose one of"
            << "receive";
        QTest::addRow("blank --accept-from")
            << QStringList{"receive", "--accept-from", " "} << "--accept-from needs"
            << "receive";
        // The leading # makes the value a code, so a malformed one is refused instead of being
        // taken as a name.
        QTest::addRow("--accept-from with a bad code")
            << QStringList{"receive", "--accept-from", "#47"} << "'#47' is not a device code"
            << "receive";
        QTest::addRow("two policy changes")
            << QStringList{"devices", "--trust", "a", "--block", "b"} << "give one of"
            << "devices";
        // Unlike a repeated answer mode, a repeated policy option is refused, as here it names
        // another device.
        QTest::addRow("one policy for two devices")
            << QStringList{"devices", "--trust", "a", "--trust", "b"} << "give one of"
            << "devices";
        QTest::addRow("policy without an id")
            << QStringList{"devices", "--forget", ""} << "--forget needs a device id"
            << "devices";
        QTest::addRow("send without paths")
            << QStringList{"send", "--to", "Bravo"} << "at least one"
            << "send";
        QTest::addRow("send without target") << QStringList{"send", "a.txt"} << "needs --to"
                                             << "send";
        QTest::addRow("blank target") << QStringList{"send", "a", "--to", " "} << "--to needs"
                                      << "send";
        QTest::addRow("short code")
            << QStringList{"send", "a", "--to", "#47"} << "not a device code"
            << "send";
        // Three digits are not enough: #099 is refused for its value, whereas #472 passes above.
        QTest::addRow("code out of range")
            << QStringList{"send", "a", "--to", "#099"} << "not a device code"
            << "send";
        QTest::addRow("long code")
            << QStringList{"send", "a", "--to", "#4720"} << "not a device code"
            << "send";
        // Text shaped like an address is held to the rules of one. It does not fall back to being
        // a device name, although 256 is too large for an IPv4 part.
        QTest::addRow("address out of range")
            << QStringList{"send", "a", "--to", "10.0.0.256"} << "not an IPv4 address"
            << "send";
        QTest::addRow("port 0 of a target")
            << QStringList{"send", "a", "--to", "10.0.0.2:0"} << "not a port"
            << "send";
        QTest::addRow("port of a target not a number")
            << QStringList{"send", "a", "--to", "10.0.0.2:web"} << "not a port"
            << "send";
        QTest::addRow("doctor asking a host name")
            << QStringList{"doctor", "printer.local"} << "no IPv4 address"
            << "doctor";
        // The message has to name the second address, the one that is too many.
        QTest::addRow("doctor asking two addresses")
            << QStringList{"doctor", "10.0.0.2", "10.0.0.3"} << "10.0.0.3"
            << "doctor";
        // A colon promises a port, so the standard one is not filled in when nothing follows it.
        QTest::addRow("empty port of a target")
            << QStringList{"send", "a", "--to", "10.0.0.2:"} << "not a port"
            << "send";
        // One bad target refuses the whole command line, even between two good ones, and the
        // message quotes the one at fault.
        QTest::addRow("a bad target among several")
            << QStringList{"send", "a", "--to", "Bravo", "--to", "#47", "--to", "Charlie"}
            << "'#47' is not a device code"
            << "send";
    }

    void refusesBadCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, command);
        try {
            parseArguments(arguments);
            // Reached only when parseArguments() returned normally; without it a wrongly accepted
            // line would pass the test.
            QFAIL("the command line was accepted");
        } catch (const UsageError &error) {
            // The comparison is case-sensitive, and a mismatch prints the full message received.
            QVERIFY2(error.message.contains(message), qPrintable(error.message));
            QCOMPARE(error.command, command);
        }
    }

    // Only the first line of each help text is pinned, so the rest can be reworded without
    // touching these rows.
    void answersHelp_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");

        QTest::addRow("tool")
            << QStringList{"--help"}
            << "Usage: wendrift-cli [--config-dir DIR] [--name NAME] [--port PORT] COMMAND ...";
        QTest::addRow("tool, short")
            << QStringList{"-h"}
            << "Usage: wendrift-cli [--config-dir DIR] [--name NAME] [--port PORT] COMMAND ...";
        // Help asked for before the command is still that command's help, not the tool's.
        QTest::addRow("command after --help")
            << QStringList{"--help", "devices"}
            << "Usage: wendrift-cli [global options] devices [--wait SECONDS] [--json]";
        QTest::addRow("command") << QStringList{"history", "--help"}
                                 << "Usage: wendrift-cli [global options] history [--json]";
        // Without --help this line would be refused, having neither a path nor a target.
        QTest::addRow("help wins over missing arguments")
            << QStringList{"send", "--help"}
            << "Usage: wendrift-cli [global options] send PATH... --to TARGET [--to TARGET]...";
        // The option's value is skipped properly, so 1 is not mistaken for the command.
        QTest::addRow("help beside a global option")
            << QStringList{"--port", "1", "devices", "-h"}
            << "Usage: wendrift-cli [global options] devices [--wait SECONDS] [--json]";
        QTest::addRow("receive") << QStringList{"receive", "--help"}
                                 << "Usage: wendrift-cli [global options] receive [--into DIR]";
    }

    void answersHelp() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const auto parsed = parseArguments(arguments);
        // Help is a normal result, not an error: a UsageError thrown here would fail the test.
        QVERIFY(std::holds_alternative<HelpRequest>(parsed));
        QCOMPARE(std::get<HelpRequest>(parsed).text.section(QLatin1Char('\n'), 0, 0), firstLine);
    }
};

// Runs the tests on a QCoreApplication, so they need no display. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(ArgumentsTest)
#include "tst_cli_arguments.moc"
