// The firewall part of the device check: nftables rulesets captured from `nft -j list ruleset`
// (firewall/capture.sh makes them), ufw's rules files as ufw writes them, firewalld's answers,
// and one real ruleset loaded into a network namespace of this test's own.

#include "doctor/firewall_check.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <unistd.h>

using namespace wendrift;

namespace {

// A machine as the check sees it: readable files, and what programs answer.
struct Machine {
    // A path that is not in this hash reads as std::nullopt, so a row leaves a file out to stand
    // for one that is missing or cannot be read.
    QHash<QString, QByteArray> files;
    QHash<QString, CommandOutput> answers; // by program and arguments, joined by spaces

    // Returns the machine itself so that calls can be chained. A second call for the same path
    // replaces the first content.
    Machine &file(const QString &path, const QByteArray &content) {
        files.insert(path, content);
        return *this;
    }
    // A later answer to the same command replaces the earlier one. Rows built on withUfw or
    // withFirewalld use this to swap the empty ruleset for a fixture or a refusal. A non-zero exit
    // code is still an answer, unlike a command that was not registered at all.
    Machine &answer(const QString &command, int exitCode, const QByteArray &output = {}) {
        answers.insert(command, CommandOutput{exitCode, output});
        return *this;
    }
    // The braces fill FirewallSources by position, the file reader first and the program runner
    // second. Both lambdas capture copies of the hashes, so the result stays usable after the
    // machine is gone and does not see later changes to it.
    FirewallSources sources() const {
        return {[files = files](const QString &path) -> std::optional<QByteArray> {
                    if (!files.contains(path))
                        return std::nullopt;
                    return files.value(path);
                },
                [answers = answers](const QString &program,
                                    const QStringList &arguments) -> std::optional<CommandOutput> {
                    // The key must match the registered text exactly, for example "firewall-cmd"
                    // with {"--state"} becomes "firewall-cmd --state". A changed option or
                    // argument order in the check therefore looks like a program that is not
                    // there.
                    const QString command = (QStringList{program} + arguments).join(' ');
                    if (!answers.contains(command))
                        return std::nullopt;
                    return answers.value(command);
                }};
    }
};

// FIREWALL_FIXTURES has to be defined by the build as a string literal, because it is joined to
// "/" at compile time. A missing file ends the whole run through qFatal: the function must return
// bytes, and an empty result could pass for a real but unreadable ruleset.
QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(FIREWALL_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// What `nft -j list ruleset` prints for a namespace without rules.
const QByteArray emptyRuleset =
    R"({"nftables": [{"metainfo": {"version": "1.0.6", "release_name": "Lester Gooch #5", )"
    R"("json_schema_version": 1}}]})";

// No ufw file and no firewall-cmd answer exist on this machine, so nftables alone decides the
// expected lines unless a row adds more.
Machine withRuleset(const QByteArray &json) {
    return Machine().answer("nft -j list ruleset", 0, json);
}

// The nftables side is an empty ruleset, so the expected lines come from ufw's files. Passing
// std::nullopt as userRules leaves user.rules out, which makes a ufw that is on but whose rules
// cannot be read. The policy is what applies to incoming traffic that no rule matches.
Machine withUfw(const QByteArray &enabled, std::optional<QByteArray> userRules,
                const QByteArray &policy = "DROP") {
    Machine machine =
        withRuleset(emptyRuleset)
            .file("/etc/ufw/ufw.conf", "# comment\nENABLED=" + enabled + "\nLOGLEVEL=low\n")
            .file("/etc/default/ufw", "IPV6=yes\nDEFAULT_INPUT_POLICY=\"" + policy +
                                          "\"\nDEFAULT_OUTPUT_POLICY=\"ACCEPT\"\n");
    if (userRules)
        machine.file("/etc/ufw/user.rules", *userRules);
    return machine;
}

// The three numbers are exit codes of the queries: 0 is a yes and 1 a no, while 101 and 11 in the
// rows below stand for a query that could not be answered. The port numbers are part of the
// registered commands, so these machines fit only checks of UDP 45678 and TCP 45679.
Machine withFirewalld(int serviceExit, int udpExit, int tcpExit) {
    return withRuleset(emptyRuleset)
        .answer("firewall-cmd --state", 0, "running\n")
        .answer("firewall-cmd --query-service=wendrift", serviceExit)
        .answer("firewall-cmd --query-port=45678/udp", udpExit)
        .answer("firewall-cmd --query-port=45679/tcp", tcpExit);
}

// Puts the kind in front of the text so that one string comparison covers both the verdict and the
// wording. Whatever is neither fine nor problem is shown as unknown.
QStringList describe(const QList<CheckLine> &lines) {
    QStringList described;
    for (const CheckLine &line : lines) {
        const char *kind = line.kind == CheckLine::Kind::fine      ? "fine"
                           : line.kind == CheckLine::Kind::problem ? "problem"
                                                                   : "unknown";
        described << QString::fromLatin1(kind) + ": " + line.text;
    }
    return described;
}

const QString noFirewall = "fine: No firewall is active on this device.";
// Two open ports are reported in one line, while two dropped ports keep a line each, since each
// has its own consequence for the user. The port numbers are written into these texts, so a row
// with other ports has to spell out its own lines.
const QString nftBothOpen =
    "fine: The firewall (nftables) lets UDP port 45678 and TCP port 45679 in.";
const QString nftUdpOpen = "fine: The firewall (nftables) lets UDP port 45678 in.";
const QString nftTcpOpen = "fine: The firewall (nftables) lets TCP port 45679 in.";
const QString nftUdpDropped =
    "problem: The firewall (nftables) drops UDP port 45678: other devices cannot see this one.";
const QString nftTcpDropped = "problem: The firewall (nftables) drops TCP port 45679: other "
                              "devices cannot send files to this one.";
// One line covers both ports, because without the ruleset neither can be judged.
const QString nftUnreadable =
    "unknown: Could not read the firewall rules (nftables), so it is not known whether they let "
    "UDP port 45678 and TCP port 45679 in; reading them needs administrator rights.";
const QString ufwBothOpen = "fine: The firewall (ufw) lets UDP port 45678 and TCP port 45679 in.";
// Expected at the end of ufw's problem and unknown lines, but not of its fine lines.
const QString ufwFix = "sudo ufw allow wendrift";
// Both commands are needed: --permanent changes only the stored configuration, and the reload puts
// it into effect.
const QString firewalldFix =
    "sudo firewall-cmd --permanent --add-service=wendrift && sudo firewall-cmd --reload";

} // namespace

// Lets a Machine travel through a test table as a QVariant. The macro has to stand outside any
// namespace, after the type is complete.
Q_DECLARE_METATYPE(Machine)

class TestFirewallCheck : public QObject {
    Q_OBJECT

private slots:
    void nftablesRulesets_data();
    // The three table tests share one body. QFETCH reads the current row of whichever test is
    // running, so it also works from a helper.
    void nftablesRulesets() { verifyLines(); }
    void ufw_data();
    void ufw() { verifyLines(); }
    void firewalld_data();
    void firewalld() { verifyLines(); }
    void systemSourcesReadAndRunDirectly();
    // Qt Test runs the slots in the order they are declared, so a new test belongs above this one;
    // below it, the test would run inside the new network namespace.
    void realRulesetInANetworkNamespace();

private:
    static void addColumns();
    static void addRow(const char *name, const Machine &machine, const QStringList &lines,
                       quint16 udpPort = 45678, quint16 tcpPort = 45679);
    static void verifyLines();
};

// The order and types here must agree with the values streamed in addRow, and the names with the
// QFETCH calls in verifyLines. A mismatch shows up when the test runs, not when it compiles.
void TestFirewallCheck::addColumns() {
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<quint16>("udpPort");
    QTest::addColumn<quint16>("tcpPort");
    QTest::addColumn<QStringList>("lines");
}

void TestFirewallCheck::addRow(const char *name, const Machine &machine, const QStringList &lines,
                               quint16 udpPort, quint16 tcpPort) {
    QTest::newRow(name) << machine << udpPort << tcpPort << lines;
}

void TestFirewallCheck::verifyLines() {
    QFETCH(Machine, machine);
    QFETCH(quint16, udpPort);
    QFETCH(quint16, tcpPort);
    QFETCH(QStringList, lines);
    // The whole list is compared, so an extra line, a missing line or TCP reported before UDP
    // fails the row.
    QCOMPARE(describe(checkFirewalls(machine.sources(), udpPort, tcpPort)), lines);
}

void TestFirewallCheck::nftablesRulesets_data() {
    addColumns();
    const auto ruleset = [](const QString &name) { return withRuleset(fixture(name + ".json")); };
    // A listing that holds nothing but the metainfo entry counts as no firewall, not as an
    // unreadable one.
    addRow("no rules", withRuleset(emptyRuleset), {noFirewall});
    addRow("drop rule on the TCP port", ruleset("tcp_drop"), {nftUdpOpen, nftTcpDropped});
    addRow("set holding the UDP port", ruleset("udp_set"), {nftUdpDropped, nftTcpOpen});
    addRow("policy drop, both accepted", ruleset("policy_drop_open"), {nftBothOpen});
    addRow("policy drop, only established and ssh", ruleset("policy_drop"),
           {nftUdpDropped, nftTcpDropped});
    // An accept limited to the loopback interface does not help other devices, so both ports count
    // as dropped.
    addRow("accepted from lo only", ruleset("lo_only"), {nftUdpDropped, nftTcpDropped});
    addRow("unrelated ports", ruleset("unrelated"), {nftBothOpen});
    // The ruleset is the one from the row above, where 45678 and 45679 are open. Asking about UDP
    // 53 and TCP 22 turns both verdicts, which shows that they depend on the arguments and not on
    // fixed numbers.
    addRow(
        "the ports passed in are judged", ruleset("unrelated"),
        {"problem: The firewall (nftables) drops UDP port 53: other devices cannot see this one.",
         "problem: The firewall (nftables) drops TCP port 22: other devices cannot send files "
         "to this one."},
        53, 22);
    addRow("jump, return, verdict map, named set", ruleset("jumps"), {nftUdpOpen, nftTcpDropped});
    // A rule that holds for some senders or interfaces gives neither a yes nor a no, so both ports
    // are reported as unknown.
    addRow("one sender's network, one interface", ruleset("conditional"),
           {"unknown: Could not tell whether the firewall (nftables) lets UDP port 45678 in.",
            "unknown: Could not tell whether the firewall (nftables) lets TCP port 45679 in."});
    // In nftables an accept ends only the base chain it is in. Another base chain on the same hook
    // still sees the packet, and a drop there is final.
    addRow("a drop in any base chain blocks", ruleset("two_tables"), {nftUdpOpen, nftTcpDropped});
    addRow("no IPv4 input chain", ruleset("no_ipv4_input"), {noFirewall});
    // There is no ufw.conf on this machine, so ufw's chains are judged like any other nftables
    // rules. The unreadable matches leave the TCP port undecided but do not spoil the verdict for
    // the UDP port.
    addRow("iptables matches that cannot be read", ruleset("ufw_chains"),
           {nftUdpOpen,
            "unknown: Could not tell whether the firewall (nftables) lets TCP port 45679 in."});
    // Nothing answers firewall-cmd here, so the table is judged as plain nftables. The last
    // firewalld row loads the same fixture with firewalld running and expects the opposite.
    addRow("firewalld's table while firewalld is stopped", ruleset("firewalld_table"),
           {nftUdpDropped, nftTcpDropped});
    // This row and the next two reach the same line in three ways: a non-zero exit code, a program
    // that cannot be run, and exit code 0 with output that is not JSON.
    addRow("listing refused", Machine().answer("nft -j list ruleset", 1), {nftUnreadable});
    addRow("nft missing", Machine(), {nftUnreadable});
    addRow("not a ruleset", withRuleset("Error: syntax error"), {nftUnreadable});
}

void TestFirewallCheck::ufw_data() {
    addColumns();
    // The rules file is there and would open both ports, but ENABLED=no means ufw is left out
    // altogether.
    addRow("off", withUfw("no", fixture("app.rules")), {noFirewall});
    addRow("the app's rule", withUfw("yes", fixture("app.rules")), {ufwBothOpen});
    addRow("TCP allowed; UDP only outgoing and routed", withUfw("yes", fixture("tcp_only.rules")),
           {"problem: The firewall (ufw) blocks UDP port 45678: other devices cannot see this "
            "one. To open it, run: " +
                ufwFix,
            "fine: The firewall (ufw) lets TCP port 45679 in."});
    // The first matching rule decides. The deny covers TCP alone, so UDP goes on to the app's rule
    // and stays open.
    addRow("a deny before the app's rule wins", withUfw("yes", fixture("deny_first.rules")),
           {"fine: The firewall (ufw) lets UDP port 45678 in.",
            "problem: The firewall (ufw) blocks TCP port 45679: other devices cannot send files "
            "to this one. To open it, run: " +
                ufwFix});
    addRow("a UDP range; TCP from one network only", withUfw("yes", fixture("limited.rules")),
           {"fine: The firewall (ufw) lets UDP port 45678 in.",
            "unknown: Could not tell whether the firewall (ufw) lets TCP port 45679 in. If other "
            "devices cannot send files to this one, run: " +
                ufwFix});
    // Without any rule the default policy decides, and here it is ACCEPT instead of the helper's
    // DROP.
    addRow("no rules, incoming allowed",
           withUfw("yes", "*filter\n### RULES ###\n### END RULES ###\nCOMMIT\n", "ACCEPT"),
           {ufwBothOpen});
    addRow("rules unreadable", withUfw("yes", std::nullopt),
           {"unknown: The firewall (ufw) is on, but its rules could not be read without "
            "administrator rights. If other devices cannot see this one or send files to it, "
            "run: " +
            ufwFix});
    // Judged as plain nftables, this fixture leaves the TCP port unknown. The single ufw line
    // shows that its chains are not judged a second time.
    addRow("its chains in nftables are left to it",
           withUfw("yes", fixture("app.rules"))
               .answer("nft -j list ruleset", 0, fixture("ufw_chains.json")),
           {ufwBothOpen});
    // A refused listing alone would give the administrator rights line. It is left out here
    // because ufw has already given an answer for both ports.
    addRow("nftables unreadable while ufw speaks",
           withUfw("yes", fixture("app.rules")).answer("nft -j list ruleset", 1), {ufwBothOpen});
}

void TestFirewallCheck::firewalld_data() {
    addColumns();
    addRow("not running",
           withRuleset(emptyRuleset).answer("firewall-cmd --state", 252, "not running\n"),
           {noFirewall});
    // A yes for the service is enough for both ports, although both port queries say no.
    addRow("the service is on", withFirewalld(0, 1, 1),
           {"fine: The firewall (firewalld) lets UDP port 45678 and TCP port 45679 in."});
    addRow("neither service nor ports", withFirewalld(1, 1, 1),
           {"problem: The firewall (firewalld) blocks UDP port 45678: other devices cannot see "
            "this one. To open it, run: " +
                firewalldFix,
            "problem: The firewall (firewalld) blocks TCP port 45679: other devices cannot send "
            "files to this one. To open it, run: " +
                firewalldFix});
    // The service query ends with 101, which is not a yes, so the port queries decide: 0 opens UDP
    // and 1 blocks TCP.
    addRow("no such service; the UDP port alone", withFirewalld(101, 0, 1),
           {"fine: The firewall (firewalld) lets UDP port 45678 in.",
            "problem: The firewall (firewalld) blocks TCP port 45679: other devices cannot send "
            "files to this one. To open it, run: " +
                firewalldFix});
    // An exit code of 11 is neither yes nor no, so it must not be reported as a blocked port.
    addRow("not allowed to ask", withFirewalld(11, 11, 11),
           {"unknown: Could not tell whether the firewall (firewalld) lets UDP port 45678 in. If "
            "other devices cannot see this one, run: " +
                firewalldFix,
            "unknown: Could not tell whether the firewall (firewalld) lets TCP port 45679 in. If "
            "other devices cannot send files to this one, run: " +
                firewalldFix});
    addRow("its table in nftables is left to it",
           withFirewalld(0, 1, 1).answer("nft -j list ruleset", 0, fixture("firewalld_table.json")),
           {"fine: The firewall (firewalld) lets UDP port 45678 and TCP port 45679 in."});
}

void TestFirewallCheck::systemSourcesReadAndRunDirectly() {
    const FirewallSources system = FirewallSources::system();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("ufw.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("ENABLED=no\n") > 0);
    file.close();
    QCOMPARE(system.readFile(file.fileName()), QByteArray("ENABLED=no\n"));
    QCOMPARE(system.readFile(dir.filePath("missing")), std::nullopt);

    // A program that cannot be started gives no answer at all, which the check has to tell apart
    // from one that ran and failed.
    QVERIFY(!system.run("wendrift-no-such-program", {}));
    // Standard output only, and the exit code.
    const std::optional<CommandOutput> answer =
        system.run("sh", {"-c", "echo out; echo err >&2; exit 3"});
    // Leaves the test if there is no answer, so the two lines below never read an empty optional.
    QVERIFY(answer);
    QCOMPARE(answer->exitCode, 3);
    QCOMPARE(answer->output, QByteArray("out\n"));
    // No shell between: its characters reach the program as they are.
    QCOMPARE(system.run("echo", {"a;b", "$HOME"})->output, QByteArray("a;b $HOME\n"));

    QElapsedTimer timer;
    timer.start();
    // A program that does not finish is given up and counts as no answer. The limit of 10 seconds
    // lies well under the 30 that sleep asks for, so waiting it out would fail the test.
    QVERIFY(!system.run("sleep", {"30"}));
    QCOMPARE_LT(timer.elapsed(), 10000);
}

// The last test: it leaves this process in a network namespace of its own.
void TestFirewallCheck::realRulesetInANetworkNamespace() {
    const FirewallSources system = FirewallSources::system();
    if (geteuid() != 0)
        QSKIP("Loading rules into a network namespace takes root");
    // Any exit code will do; this asks only whether nft can be started.
    if (!system.run("nft", {"--version"}))
        QSKIP("nft is not installed");
    // The check reads ufw's and firewalld's state from the machine, not from the namespace.
    const std::optional<QByteArray> ufwSettings = system.readFile("/etc/ufw/ufw.conf");
    if ((ufwSettings && ufwSettings->contains("ENABLED=yes")) || system.run("firewall-cmd", {}))
        QSKIP("ufw or firewalld manages this machine's firewall");
    // Programs started from this thread from now on inherit the empty namespace, so the nft calls
    // below do not touch the machine's own rules. There is no way back within the test.
    if (unshare(CLONE_NEWNET) != 0)
        QSKIP("Cannot make a network namespace here");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile rules(dir.filePath("rules.nft"));
    QVERIFY(rules.open(QIODevice::WriteOnly));
    // UDP 45678 matches no rule and falls to the accept policy, while TCP 45679 meets the drop,
    // hence one fine line and one problem.
    rules.write("table inet wendrift_test {\n"
                "    chain input {\n"
                "        type filter hook input priority filter; policy accept;\n"
                "        tcp dport 45679 drop\n"
                "    }\n"
                "}\n");
    // Closing flushes the buffered text, which nft is about to read from the file by name.
    rules.close();
    QCOMPARE(system.run("nft", {"-f", rules.fileName()})->exitCode, 0);
    QCOMPARE(describe(checkFirewalls(system, 45678, 45679)),
             (QStringList{nftUdpOpen, nftTcpDropped}));

    // With its only table removed the namespace is without rules again, so the check must return
    // to the line for no firewall.
    QCOMPARE(system.run("nft", {"delete", "table", "inet", "wendrift_test"})->exitCode, 0);
    const QList<CheckLine> lines = checkFirewalls(system, 45678, 45679);
    QVERIFY(!anyProblem(lines));
    QCOMPARE(describe(lines), QStringList{noFirewall});
}

QTEST_GUILESS_MAIN(TestFirewallCheck)
#include "tst_firewall_check.moc"
