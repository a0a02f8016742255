#include "doctor/ufw_rules.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace wendrift {

namespace {

// One rule as ufw records it: action protocol dport dst sport src [dapp sapp] [direction].
struct Tuple {
    QString action;
    QString protocol;
    QString dport;
    QString dst;
    QString sport;
    QString src;
    QString direction;
};

QList<Tuple> readTuples(const QByteArray &userRules) {
    static const QString marker = QStringLiteral("### tuple ###");
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QList<Tuple> tuples;
    for (const QByteArray &line : userRules.split('\n')) {
        QString text = QString::fromUtf8(line);
        if (!text.startsWith(marker))
            continue;
        // A comment, when there is one, comes last.
        text = text.mid(marker.size()).section(QStringLiteral(" comment="), 0, 0);
        const QStringList fields = text.split(spaces, Qt::SkipEmptyParts);
        if (fields.size() < 6 || fields.size() > 9)
            continue;
        // Rules written before ufw recorded a direction are incoming ones.
        const bool hasDirection = fields.size() == 7 || fields.size() == 9;
        tuples << Tuple{fields[0],
                        fields[1],
                        fields[2],
                        fields[3],
                        fields[4],
                        fields[5],
                        hasDirection ? fields.last() : QStringLiteral("in")};
    }
    return tuples;
}

// A port list as ufw writes it: "any", or numbers and first:last ranges joined by commas.
bool portListHolds(const QString &ports, quint16 number) {
    if (ports == "any")
        return true;
    for (const QString &part : ports.split(',')) {
        const QStringList ends = part.split(':');
        if (ends.first().toUInt() <= number && number <= ends.last().toUInt())
            return true;
    }
    return false;
}

Match applies(const Tuple &rule, Port port) {
    // Route rules filter traffic passing through; outgoing rules, traffic leaving.
    if (rule.action.contains(':') || !rule.direction.startsWith("in"))
        return Match::no;
    if ((rule.protocol != "any" && rule.protocol != port.protocolName()) ||
        !portListHolds(rule.dport, port.number))
        return Match::no;
    const auto anyAddress = [](const QString &address) {
        return address == "0.0.0.0/0" || address == "any";
    };
    // One interface (in_eth0), one sender's address or port: it depends on where traffic is from.
    const bool narrowed = rule.direction != "in" || !anyAddress(rule.src) ||
                          !anyAddress(rule.dst) || rule.sport != "any";
    return narrowed ? Match::maybe : Match::yes;
}

PortVerdict actionVerdict(const QString &action) {
    // Logging rules carry a suffix: allow_log, deny_log-all.
    const QString base = action.section('_', 0, 0);
    if (base == "allow" || base == "limit")
        return PortVerdict::open;
    if (base == "deny" || base == "reject")
        return PortVerdict::blocked;
    return PortVerdict::unknown;
}

} // namespace

PortVerdict ufwVerdict(const QByteArray &userRules, Port port, PortVerdict policy) {
    const QList<Tuple> tuples = readTuples(userRules);
    PortVerdict rest = policy;
    for (auto rule = tuples.crbegin(); rule != tuples.crend(); ++rule)
        rest = ruleOutcome(applies(*rule, port), actionVerdict(rule->action), rest);
    return rest;
}

QString shellSetting(const QByteArray &file, const QString &key) {
    const QString prefix = key + '=';
    for (const QByteArray &line : file.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith(prefix))
            continue;
        QString value = text.mid(prefix.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace wendrift
