#include "transfer/decline_cooldown.h"

#include <algorithm>

namespace wendrift {

namespace {

// Senders remembered at once; beyond it the one whose cool-down ends first is forgotten.
constexpr qsizetype maxSenders = 256;

} // namespace

DeclineCooldown::DeclineCooldown(std::chrono::milliseconds first, std::chrono::milliseconds longest)
    : m_first(first), m_longest(longest) {}

void DeclineCooldown::declined(const QString &address, Clock::time_point now) {
    forgetEnded(now);
    m_senders.insert(address, Sender{now + m_first, m_first});
    if (m_senders.size() > maxSenders) {
        const auto soonest =
            std::min_element(m_senders.cbegin(), m_senders.cend(),
                             [](const Sender &a, const Sender &b) { return a.until < b.until; });
        m_senders.erase(soonest);
    }
}

std::optional<DeclineCooldown::HeldBack> DeclineCooldown::holdBack(const QString &address,
                                                                   Clock::time_point now) {
    const auto sender = m_senders.find(address);
    if (sender == m_senders.end() || now >= sender->until)
        return std::nullopt;
    sender->cooldown = std::min(sender->cooldown * 2, m_longest);
    sender->until = now + sender->cooldown;
    const bool first = !std::exchange(sender->heldBack, true);
    return HeldBack{sender->cooldown, first};
}

void DeclineCooldown::forgetEnded(Clock::time_point now) {
    m_senders.removeIf([now](const auto &sender) { return now >= sender.value().until; });
}

} // namespace wendrift
