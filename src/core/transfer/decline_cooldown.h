#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace wendrift {

// Senders the user has just declined. Their next requests are declined without asking
// anyone, for a while that doubles with each request they make meanwhile, so that a sender
// cannot put a request in front of the user again and again.
class DeclineCooldown {
public:
    using Clock = std::chrono::steady_clock;

    struct HeldBack {
        std::chrono::milliseconds cooldown; // from now on
        bool first;                         // the first request held back since the decline
    };

    DeclineCooldown(std::chrono::milliseconds first, std::chrono::milliseconds longest);

    // The user declined a request from the address.
    void declined(const QString &address, Clock::time_point now = Clock::now());
    // Whether a request from the address is declined unasked now; when it is, the cool-down
    // grows.
    std::optional<HeldBack> holdBack(const QString &address, Clock::time_point now = Clock::now());

private:
    struct Sender {
        Clock::time_point until;
        std::chrono::milliseconds cooldown;
        bool heldBack = false;
    };

    void forgetEnded(Clock::time_point now);

    const std::chrono::milliseconds m_first;
    const std::chrono::milliseconds m_longest;
    QHash<QString, Sender> m_senders;
};

} // namespace wendrift
