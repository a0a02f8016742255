#pragma once

#include "target.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <variant>

namespace wendrift::cli {

// A command line we cannot run; the message says what is wrong with it.
class UsageError : public std::runtime_error {
public:
    UsageError(const QString &message, QString command = {})
        : std::runtime_error(message.toStdString()), message(message), command(std::move(command)) {
    }

    const QString message;
    const QString command; // the command whose help explains more; empty for the tool's
};

struct GlobalOptions {
    std::optional<QString> configDir;
    std::optional<QString> name;
    std::optional<quint16> port;
};

// A change of a device's receive policy, made in the preference file without listening.
struct PolicyChange {
    enum class Action { trust, block, ask, forget };

    Action action = Action::ask;
    QString deviceId;

    bool operator==(const PolicyChange &) const = default;
};

struct DevicesOptions {
    std::chrono::milliseconds wait{5000};
    bool json = false;
    std::optional<PolicyChange> change;
};

enum class AnswerMode { ask, acceptAll, declineAll };

struct ReceiveOptions {
    std::optional<QString> into;
    // Absent: ask on a terminal, decline without one.
    std::optional<AnswerMode> mode;
    // Devices whose requests are accepted without asking: names, codes ("#472") or ids.
    QStringList acceptFrom;
    bool once = false;
};

struct SendOptions {
    QStringList paths;
    QList<Target> targets; // one or more, in the order given
    std::chrono::milliseconds wait{10000};
};

struct HistoryOptions {
    bool json = false;
};

struct DoctorOptions {
    std::chrono::milliseconds wait{3000};
    std::optional<QString> address; // a dotted IPv4 address to ask as well
};

using CommandOptions =
    std::variant<DevicesOptions, ReceiveOptions, SendOptions, HistoryOptions, DoctorOptions>;

struct Invocation {
    GlobalOptions global;
    CommandOptions command;
};

struct HelpRequest {
    QString text;
};

// Reads the arguments that follow the program name. Global options may stand before or
// after the command; those the command does not use are left out of the invocation. Throws
// UsageError.
std::variant<Invocation, HelpRequest> parseArguments(const QStringList &arguments);

} // namespace wendrift::cli
