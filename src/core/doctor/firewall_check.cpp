/*
 * Finds out whether the local firewalls let Wendrift's two ports in, and words the result. ufw,
 * firewalld and nftables are asked in that order, each through the FirewallSources functions for
 * reading a file and running a program. The first two answer nothing at all when they are not
 * active, which differs from answering that they could not tell. That difference is passed on to
 * the nftables step, which must know which firewalls manage rules of their own. The calls block,
 * so they belong on a thread without an event loop to serve.
 */
#include "doctor/firewall_check.h"

#include "doctor/nft_input.h"
#include "doctor/ufw_rules.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace wendrift {

namespace {

// Applies to each program separately. Up to five run one after another (firewalld's state, its
// service, its two ports, then nft), so a check can take nearly 15 seconds.
constexpr int programTimeoutMs = 3000;

// A firewall as the lines name it, with the one command that opens Wendrift's ports in it.
struct Firewall {
    QString name;
    // Takes %1 as the firewall's name, %2 as the port and %3 as the consequence.
    const char *blocked; // the line for a port it stops, in the words of its kind
    QString fix;         // empty when no single command fits every set of rules
};

// These constants are built during static initialisation, so the sentences are only marked for
// translation here; portLine() looks the translation up at the time of use.
const Firewall ufw{"ufw", QT_TRANSLATE_NOOP("FirewallCheck", "The firewall (%1) blocks %2: %3."),
                   "sudo ufw allow wendrift"};
const Firewall firewalld{
    "firewalld", QT_TRANSLATE_NOOP("FirewallCheck", "The firewall (%1) blocks %2: %3."),
    "sudo firewall-cmd --permanent --add-service=wendrift && sudo firewall-cmd --reload"};
const Firewall nftables{
    "nftables", QT_TRANSLATE_NOOP("FirewallCheck", "The firewall (%1) drops %2: %3."), {}};

QString portName(Port port) {
    //: A port as the lines name it: "UDP port 45678".
    return QCoreApplication::translate("FirewallCheck", "%1 port %2")
        .arg(port.protocolName().toUpper())
        .arg(port.number);
}

// What other devices cannot do while the port is closed to them.
QString whatItStops(Port port) {
    return port.protocol == Port::Protocol::udp
               ? QCoreApplication::translate("FirewallCheck", "other devices cannot see this one")
               : QCoreApplication::translate("FirewallCheck",
                                             "other devices cannot send files to this one");
}

CheckLine portLine(const Firewall &firewall, Port port, PortVerdict verdict) {
    switch (verdict) {
    case PortVerdict::open:
        return {CheckLine::Kind::fine,
                QCoreApplication::translate("FirewallCheck", "The firewall (%1) lets %2 in.")
                    .arg(firewall.name, portName(port))};
    // The fix is added as a separate sentence, and left out for nftables, whose fix is empty.
    case PortVerdict::blocked: {
        QString text = QCoreApplication::translate("FirewallCheck", firewall.blocked)
                           .arg(firewall.name, portName(port), whatItStops(port));
        if (!firewall.fix.isEmpty())
            text += QLatin1Char(' ') +
                    QCoreApplication::translate("FirewallCheck", "To open it, run: %1")
                        .arg(firewall.fix);
        return {CheckLine::Kind::problem, text};
    }
    // Leaves the switch for the careful wording below, where the command is offered on the
    // condition that the user really sees the trouble.
    case PortVerdict::unknown:
        break;
    }
    QString text = QCoreApplication::translate(
                       "FirewallCheck", "Could not tell whether the firewall (%1) lets %2 in.")
                       .arg(firewall.name, portName(port));
    if (!firewall.fix.isEmpty())
        text += QLatin1Char(' ') + QCoreApplication::translate("FirewallCheck", "If %1, run: %2")
                                       .arg(whatItStops(port), firewall.fix);
    return {CheckLine::Kind::unknown, text};
}

// One line for each port, or a single one when the firewall lets them all in.
QList<CheckLine> portLines(const Firewall &firewall, const QList<Port> &ports,
                           const std::function<PortVerdict(Port)> &verdictOf) {
    // Each port is judged once, in the order given. With both open the lines collapse into one,
    // such as "lets UDP port 45678 and TCP port 45679 in", joined as the user's locale does it.
    // With one open and one blocked, both lines stay, so that the open port is told too.
    QList<CheckLine> lines;
    QStringList names;
    for (const Port port : ports) {
        lines << portLine(firewall, port, verdictOf(port));
        names << portName(port);
    }
    const auto fine = [](const CheckLine &line) { return line.kind == CheckLine::Kind::fine; };
    if (!std::all_of(lines.cbegin(), lines.cend(), fine))
        return lines;
    return {{CheckLine::Kind::fine,
             QCoreApplication::translate("FirewallCheck", "The firewall (%1) lets %2 in.")
                 .arg(firewall.name, QLocale().createSeparatedList(names))}};
}

// Nothing when ufw is absent or off.
std::optional<QList<CheckLine>> ufwLines(const FirewallSources &sources, const QList<Port> &ports) {
    const std::optional<QByteArray> settings = sources.readFile("/etc/ufw/ufw.conf");
    // No list means that ufw has no say here. A list, even one that only says "could not tell",
    // marks it as active for checkFirewalls().
    if (!settings || shellSetting(*settings, "ENABLED") != "yes")
        return std::nullopt;
    // Only root may read the rules.
    const std::optional<QByteArray> rules = sources.readFile("/etc/ufw/user.rules");
    // ufw is known to be on at this point, so unreadable rules give an unknown line and not
    // silence.
    if (!rules)
        return QList<CheckLine>{
            {CheckLine::Kind::unknown,
             QCoreApplication::translate(
                 "FirewallCheck",
                 "The firewall (ufw) is on, but its rules could not be read without "
                 "administrator rights. If other devices cannot see this one or send files to "
                 "it, run: %1")
                 .arg(ufw.fix)}};
    // A missing file is treated as an empty one. A policy other than the three words below counts
    // as unknown, so it is not mistaken for an open or a closed default.
    const QByteArray defaults = sources.readFile("/etc/default/ufw").value_or(QByteArray());
    const QString policy = shellSetting(defaults, "DEFAULT_INPUT_POLICY");
    // DROP and REJECT differ in what the sender is told, but neither lets the packet in.
    const PortVerdict policyVerdict = policy == "ACCEPT" ? PortVerdict::open
                                      : policy == "DROP" || policy == "REJECT"
                                          ? PortVerdict::blocked
                                          : PortVerdict::unknown;
    return portLines(ufw, ports,
                     [&](Port port) { return ufwVerdict(*rules, port, policyVerdict); });
}

// Nothing when firewalld is absent or not running.
std::optional<QList<CheckLine>> firewalldLines(const FirewallSources &sources,
                                               const QList<Port> &ports) {
    const QString program = "firewall-cmd";
    const std::optional<CommandOutput> state = sources.run(program, {"--state"});
    if (!state || state->exitCode != 0 || state->output.trimmed() != "running")
        return std::nullopt;
    // The service opens both ports; without it, each may still be open by itself.
    const std::optional<CommandOutput> service = sources.run(program, {"--query-service=wendrift"});
    // A query that failed or timed out counts as "not on". That does not make the ports blocked:
    // it leads to asking for each port below.
    const bool serviceOn = service && service->exitCode == 0;
    return portLines(firewalld, ports, [&](Port port) {
        if (serviceOn)
            return PortVerdict::open;
        // For example "--query-port=45678/udp". With the service on, this program is not run at
        // all.
        const QString query =
            QStringLiteral("--query-port=%1/%2").arg(port.number).arg(port.protocolName());
        const std::optional<CommandOutput> answer = sources.run(program, {query});
        // 0 is yes, 1 is no; anything else (no right to ask, say) tells nothing.
        if (!answer || (answer->exitCode != 0 && answer->exitCode != 1))
            return PortVerdict::unknown;
        return answer->exitCode == 0 ? PortVerdict::open : PortVerdict::blocked;
    });
}

QList<CheckLine> nftablesLines(const FirewallSources &sources, const QList<Port> &ports,
                               NftManagedTables managed, bool othersSpoke) {
    const std::optional<CommandOutput> listed = sources.run("nft", {"-j", "list", "ruleset"});
    // A missing program, a failed listing and output that is not JSON all end up as an empty
    // document, so the single test below covers them.
    const QJsonDocument ruleset =
        listed && listed->exitCode == 0 ? QJsonDocument::fromJson(listed->output) : QJsonDocument();
    if (!ruleset.object().value("nftables").isArray()) {
        // Listing takes administrator rights. A firewall that spoke already manages the rules.
        if (othersSpoke)
            return {};
        // Names the first and the last port, which is the whole list as long as checkFirewalls()
        // passes two.
        return {{CheckLine::Kind::unknown,
                 QCoreApplication::translate(
                     "FirewallCheck",
                     "Could not read the firewall rules (nftables), so it is not known "
                     "whether they let %1 and %2 in; reading them needs administrator "
                     "rights.")
                     .arg(portName(ports.first()), portName(ports.last()))}};
    }
    // Whether the rules have a say at all is asked for the first port alone. The lambda below
    // dereferences its answer untested, so nftInputVerdict() must give a verdict for the second
    // port whenever it gives one for the first.
    if (!nftInputVerdict(ruleset, ports.first(), managed))
        return {};
    return portLines(nftables, ports,
                     [&](Port port) { return *nftInputVerdict(ruleset, port, managed); });
}

// A missing file and one that may not be read give the same empty answer; the callers decide what
// that means for the file in question.
std::optional<QByteArray> readSystemFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<CommandOutput> runSystemProgram(const QString &program,
                                              const QStringList &arguments) {
    // Firewall tools live in sbin, which a normal user's PATH often leaves out.
    QString path = QStandardPaths::findExecutable(program);
    // The PATH is searched first, so the system directories are a fallback and do not override the
    // user's choice.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin"});
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    // With the null device as input, a program that asks a question reads end of file instead of
    // waiting for an answer. Error output is dropped and does not mix with the text that is
    // parsed.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Untranslated answers ("running") whatever the user's language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    // Also false when the program could not be started; kill() then has nothing to do.
    if (!process.waitForFinished(programTimeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone, because a QProcess should not be destroyed
        // while its program still runs.
        process.waitForFinished();
        return std::nullopt;
    }
    // After a crash the exit code means nothing, so no output is returned. A normal exit with a
    // code other than 0 is returned, for the callers to judge.
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return CommandOutput{process.exitCode(), process.readAllStandardOutput()};
}

} // namespace

FirewallSources FirewallSources::system() {
    return {readSystemFile, runSystemProgram};
}

QList<CheckLine> checkFirewalls(const FirewallSources &sources, quint16 udpPort, quint16 tcpPort) {
    // UDP comes first and TCP last; nftablesLines() relies on the list not being empty.
    const QList<Port> ports{{Port::Protocol::udp, udpPort}, {Port::Protocol::tcp, tcpPort}};
    const std::optional<QList<CheckLine>> fromUfw = ufwLines(sources, ports);
    const std::optional<QList<CheckLine>> fromFirewalld = firewalldLines(sources, ports);
    QList<CheckLine> lines = fromUfw.value_or(QList<CheckLine>());
    lines += fromFirewalld.value_or(QList<CheckLine>());
    // The flags say which firewalls are active, and the last argument whether any line exists
    // already. In that case an unreadable ruleset adds no second complaint.
    lines += nftablesLines(sources, ports, {fromUfw.has_value(), fromFirewalld.has_value()},
                           !lines.isEmpty());
    // Reached with no lines only if the nftables ruleset could be read and gave no verdict: had it
    // been unreadable, with the other two silent, there would be an unknown line. So "no firewall"
    // is not claimed merely because rights were lacking.
    if (lines.isEmpty())
        lines << CheckLine{
            CheckLine::Kind::fine,
            QCoreApplication::translate("FirewallCheck", "No firewall is active on this device.")};
    return lines;
}

} // namespace wendrift
