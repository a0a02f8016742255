/*
 * Works out what nftables does with new IPv4 traffic to one port by evaluating a parsed ruleset,
 * without sending anything. The flat JSON list is first sorted into tables, chains and named sets;
 * each filter chain on the input hook is then walked, reading every rule as a condition plus a
 * deciding statement. Conditions come out as yes, no or maybe, since the sender and the interface
 * are not known in advance, and a maybe leaves the verdict unknown only where applying and not
 * applying end differently. The strictest base chain gives the answer.
 */
#include "doctor/nft_input.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace wendrift {

namespace {

// nft itself refuses jumps deeper than this.
constexpr int maxJumpDepth = 16;

// A regular chain has no hook, type or policy, so those stay empty and it is reached only through
// a jump or goto.
struct Chain {
    QString hook;
    QString type;
    QString policy;
    QList<QJsonArray> rules;
};

struct Table {
    QString family;
    QString name;
    QHash<QString, Chain> chains;
    QHash<QString, QJsonArray> elements; // of the named sets and maps
};

// Tables and chains are created when first mentioned, by whichever item names them, so a rule may
// come before its chain's own entry. Rules keep the order of the list, which the walk relies on.
QHash<QString, Table> readTables(const QJsonArray &items) {
    QHash<QString, Table> tables;
    const auto tableOf = [&](const QJsonObject &object, const char *nameKey) -> Table & {
        const QString family = object.value("family").toString();
        const QString name = object.value(nameKey).toString();
        // The family is part of the key because one table name can exist in several families, such
        // as `ip filter` and `ip6 filter`.
        Table &table = tables[family + ' ' + name];
        table.family = family;
        table.name = name;
        return table;
    };
    for (const QJsonValue &item : items) {
        const QJsonObject object = item.toObject();
        // An item's single member name tells its kind; an empty object gives an empty kind and is
        // passed over.
        const QString kind = object.keys().value(0);
        const QJsonObject body = object.value(kind).toObject();
        const QString name = body.value("name").toString();
        if (kind == "table") {
            tableOf(body, "name");
        } else if (kind == "chain") {
            Chain &chain = tableOf(body, "table").chains[name];
            chain.hook = body.value("hook").toString();
            chain.type = body.value("type").toString();
            chain.policy = body.value("policy").toString();
        } else if (kind == "rule") {
            const QString chain = body.value("chain").toString();
            tableOf(body, "table").chains[chain].rules << body.value("expr").toArray();
        } else if (kind == "set" || kind == "map") {
            // A set listed without elements is stored as an empty array and holds nothing, whereas
            // a set missing from the hash makes `holds` answer maybe.
            tableOf(body, "table").elements[name] = body.value("elem").toArray();
        }
    }
    return tables;
}

// What the traffic carries for the left side of a match.
struct Field {
    enum class Kind {
        known,
        absent,     // a header the traffic does not have: the match fails whatever it says
        unknown,    // depends on the sender or the network
        nonLoopback // the interface it comes in on: any but "lo"
    } kind = Kind::unknown;
    QJsonValue value;
};

// Describes the first packet of a connection or a datagram over IPv4. Whatever is not recognised
// falls through to a default Field, which is unknown and so can never make a match certain.
Field fieldOf(const QJsonObject &left, Port port) {
    const QString protocol = port.protocolName();
    const auto known = [](const QJsonValue &value) { return Field{Field::Kind::known, value}; };
    if (left.contains("payload")) {
        const QJsonObject payload = left.value("payload").toObject();
        const QString header = payload.value("protocol").toString();
        const QString field = payload.value("field").toString();
        // `th` is the transport header whatever the protocol. Only the destination port is fixed;
        // the source port is the sender's choice.
        if (header == protocol || header == "th")
            return field == "dport" ? known(int(port.number)) : Field{};
        if (header == "ip")
            return field == "protocol" ? known(protocol) : Field{};
        // The port's own protocol has already returned, so for a TCP port `udp dport 53` ends here
        // as absent. ip6 is listed because only IPv4 traffic is judged.
        static const QStringList otherHeaders{"tcp",  "udp",    "udplite", "sctp", "dccp", "icmp",
                                              "igmp", "icmpv6", "ip6",     "esp",  "ah",   "comp"};
        return otherHeaders.contains(header) ? Field{Field::Kind::absent, {}} : Field{};
    }
    const QString meta = left.value("meta").toObject().value("key").toString();
    if (meta == "l4proto")
        return known(protocol);
    if (meta == "nfproto")
        return known(QStringLiteral("ipv4"));
    if (meta == "iifname" || meta == "iif")
        return Field{Field::Kind::nonLoopback, {}};
    const QJsonObject ct = left.value("ct").toObject();
    // New traffic belongs to no established connection, so the usual `ct state established,related
    // accept` does not make a port look open.
    if (ct.value("key") == "state" && !ct.contains("dir"))
        return known(QStringLiteral("new"));
    return Field{};
}

Match anyHolds(const QJsonArray &elements, const Field &field, const Table &table);

// Whether an element of a match's right side (a value, a range, a set) holds the field.
Match holds(const QJsonValue &element, const Field &field, const Table &table) {
    if (element.isArray())
        return anyHolds(element.toArray(), field, table);
    if (element.isString() && element.toString().startsWith('@')) {
        const auto named = table.elements.constFind(element.toString().mid(1));
        return named == table.elements.cend() ? Match::maybe : anyHolds(*named, field, table);
    }
    if (element.isObject()) {
        const QJsonObject object = element.toObject();
        if (object.contains("set"))
            return holds(object.value("set"), field, table);
        if (object.contains("elem"))
            return holds(object.value("elem").toObject().value("val"), field, table);
        const QJsonArray range = object.value("range").toArray();
        // An object without a two-ended range, such as an address prefix, also ends here as maybe.
        if (range.size() != 2 || field.kind != Field::Kind::known || !field.value.isDouble())
            return Match::maybe;
        const double value = field.value.toDouble();
        return range[0].toDouble() <= value && value <= range[1].toDouble() ? Match::yes
                                                                            : Match::no;
    }
    // Naming `lo` rules out traffic from another device; any other name, such as eth0, may or may
    // not be the interface it arrives on.
    if (field.kind == Field::Kind::nonLoopback)
        return element == "lo" ? Match::no : Match::maybe;
    if (field.kind != Field::Kind::known)
        return Match::maybe;
    return element == field.value ? Match::yes : Match::no;
}

// A maybe does not end the search, because a later element can still be a certain yes. An empty
// list answers no.
Match anyHolds(const QJsonArray &elements, const Field &field, const Table &table) {
    Match found = Match::no;
    for (const QJsonValue &element : elements) {
        const Match match = holds(element, field, table);
        if (match == Match::yes)
            return Match::yes;
        if (match == Match::maybe)
            found = Match::maybe;
    }
    return found;
}

Match matchOf(const QJsonObject &match, Port port, const Table &table) {
    const Field field = fieldOf(match.value("left").toObject(), port);
    // This has to come before the operator is looked at: a match on a missing header fails for
    // `!=` too, while a plain no would be turned into yes below.
    if (field.kind == Field::Kind::absent)
        return Match::no;
    const QString op = match.value("op").toString();
    const Match found = holds(match.value("right"), field, table);
    if (op == "==" || op == "in")
        return found;
    // Negation swaps yes and no and keeps maybe. For `iifname != "lo"` the element answers no, so
    // the rule surely applies to traffic from another device.
    if (op == "!=")
        return found == Match::maybe ? Match::maybe : found == Match::yes ? Match::no : Match::yes;
    return Match::maybe;
}

// A rule as far as a walk cares: whether it applies, and the statement deciding what
// happens then (empty when it decides nothing, as a counter alone).
struct RuleEnd {
    Match applies = Match::yes;
    QJsonObject verdict;
};

// Joins the matches from left to right until a statement decides. `tcp dport 22 counter accept`
// gives yes with accept for TCP port 22 and no for port 80; a rule without matches applies to
// everything.
RuleEnd readRule(const QJsonArray &expressions, Port port, const Table &table) {
    static const QStringList passive{"counter", "log", "mangle"};
    static const QStringList verdicts{"accept", "drop",     "reject", "jump", "goto",
                                      "return", "continue", "queue",  "vmap"};
    // What iptables leaves in nftables' rules that decides nothing here.
    static const QStringList passiveXt{"comment", "LOG", "NFLOG"};
    RuleEnd end;
    for (const QJsonValue &expression : expressions) {
        const QJsonObject statement = expression.toObject();
        const QString kind = statement.keys().value(0);
        const QJsonObject xt = statement.value("xt").toObject();
        if (kind == "match") {
            end.applies = both(end.applies, matchOf(statement.value(kind).toObject(), port, table));
        } else if (kind == "xt") {
            if (passiveXt.contains(xt.value("name").toString()))
                continue;
            // An iptables target decides in a way this cannot read; a match may or may not hold.
            if (xt.value("type") == "target")
                return {end.applies, statement};
            end.applies = both(end.applies, Match::maybe);
        } else if (verdicts.contains(kind)) {
            // Only the conditions in front of the verdict count, so reading stops here.
            return {end.applies, statement};
        } else if (!passive.contains(kind)) {
            // A statement this does not know, such as `limit`, may stop the rule before its
            // verdict, so the rule is no longer certain to apply.
            end.applies = both(end.applies, Match::maybe);
        }
    }
    return end;
}

// Walks a table's chains for one port, from the last rule of a chain to its first so
// that what the rules after a rule do is known when the rule is met.
class Walk {
public:
    Walk(const Table &table, Port port) : m_table(table), m_port(port) {}

    // `onEnd`: what happens when the traffic leaves the chain at its end or by a return.
    PortVerdict chain(const QString &name, PortVerdict onEnd, int depth) const {
        // Each jump or goto adds one to the depth, so chains that lead back to each other end as
        // unknown instead of recursing forever.
        const auto chain = m_table.chains.constFind(name);
        if (depth > maxJumpDepth || chain == m_table.chains.cend())
            return PortVerdict::unknown;
        // `rest` is the verdict of everything after the current rule. With `tcp dport 22 accept`
        // followed by `drop`, the drop makes it blocked first; the accept then turns it to open
        // for TCP port 22 and leaves it blocked for port 80.
        PortVerdict rest = onEnd;
        for (auto rule = chain->rules.crbegin(); rule != chain->rules.crend(); ++rule) {
            const RuleEnd end = readRule(*rule, m_port, m_table);
            if (end.applies == Match::no || end.verdict.isEmpty())
                continue;
            rest = ruleOutcome(end.applies, verdict(end.verdict, rest, onEnd, depth), rest);
        }
        return rest;
    }

private:
    PortVerdict verdict(const QJsonObject &statement, PortVerdict rest, PortVerdict onEnd,
                        int depth) const {
        const QString kind = statement.keys().value(0);
        const QString target = statement.value(kind).toObject().value("target").toString();
        if (kind == "accept")
            return PortVerdict::open;
        if (kind == "drop" || kind == "reject")
            return PortVerdict::blocked;
        if (kind == "continue")
            return rest;
        if (kind == "return")
            return onEnd;
        // The called chain falls back to the rules after this one, so `rest` becomes its `onEnd`.
        if (kind == "jump")
            return chain(target, rest, depth + 1);
        // A goto does not come back to this chain, so the called one inherits this chain's own
        // `onEnd` and the rules after the goto are skipped.
        if (kind == "goto")
            return chain(target, onEnd, depth + 1);
        if (kind == "vmap")
            return map(statement.value(kind).toObject(), rest, onEnd, depth);
        return PortVerdict::unknown;
    }

    // A verdict map: the entry holding the field decides; when entries only may hold it,
    // the verdict is certain only if they and the rules after agree.
    PortVerdict map(const QJsonObject &vmap, PortVerdict rest, PortVerdict onEnd, int depth) const {
        const Field field = fieldOf(vmap.value("key").toObject(), m_port);
        if (field.kind == Field::Kind::absent)
            return rest;
        const QJsonValue data = vmap.value("data");
        const QJsonArray entries = data.isString() ? m_table.elements.value(data.toString().mid(1))
                                                   : data.toObject().value("set").toArray();
        // Starting from `rest` covers traffic that no entry holds, which goes on with the next
        // rule.
        PortVerdict outcome = rest;
        for (const QJsonValue &entry : entries) {
            const QJsonArray pair = entry.toArray();
            const Match match = holds(pair.at(0), field, m_table);
            if (match == Match::no)
                continue;
            const PortVerdict then = verdict(pair.at(1).toObject(), rest, onEnd, depth);
            if (match == Match::yes)
                return then;
            outcome = ruleOutcome(Match::maybe, then, outcome);
        }
        return outcome;
    }

    // Held by reference, so the table must outlive the walk.
    const Table &m_table;
    Port m_port;
};

// One chain with the ufw prefix is enough to leave out its whole table, because ufw's chains are
// called from the built-in chains beside them.
bool isManaged(const Table &table, NftManagedTables managed) {
    if (managed.firewalld && table.name == "firewalld")
        return true;
    if (!managed.ufw)
        return false;
    for (auto chain = table.chains.keyBegin(); chain != table.chains.keyEnd(); ++chain) {
        if (chain->startsWith("ufw-"))
            return true;
    }
    return false;
}

} // namespace

// A document without an `nftables` array yields no tables and so no verdict, which differs from
// open: no chain was there to judge.
std::optional<PortVerdict> nftInputVerdict(const QJsonDocument &ruleset, Port port,
                                           NftManagedTables managed) {
    std::optional<PortVerdict> verdict;
    const QJsonArray items = ruleset.object().value("nftables").toArray();
    for (const Table &table : readTables(items)) {
        const bool ipv4 = table.family == "ip" || table.family == "inet";
        if (!ipv4 || isManaged(table, managed))
            continue;
        for (auto chain = table.chains.cbegin(); chain != table.chains.cend(); ++chain) {
            // Chains without a hook are judged only as part of a base chain that leads to them;
            // nat chains and other hooks do not count.
            if (chain->hook != "input" || chain->type != "filter")
                continue;
            // The policy is what happens at the end of a base chain, and it accepts unless it says
            // drop.
            const PortVerdict policy =
                chain->policy == "drop" ? PortVerdict::blocked : PortVerdict::open;
            const PortVerdict chainVerdict = Walk(table, port).chain(chain.key(), policy, 0);
            // Each base chain sees the traffic: one drop is enough to block it.
            if (!verdict || chainVerdict == PortVerdict::blocked ||
                (chainVerdict == PortVerdict::unknown && *verdict == PortVerdict::open))
                verdict = chainVerdict;
        }
    }
    return verdict;
}

} // namespace wendrift
