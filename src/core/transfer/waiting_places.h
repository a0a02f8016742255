#pragma once

#include "config/config.h"

#include <QList>
#include <QString>

#include <chrono>
#include <deque>
#include <optional>
#include <utility>

namespace wendrift {

// The places of connections that wait for a header or for the user's answer, shared fairly
// among the addresses that ask for them. An address holds at most a few places and a block of
// addresses (a /24) at most its budget. When there is no room, a newcomer takes the oldest
// place of whoever holds more than it does: in its own block when the block is at its budget or
// the largest, otherwise in the largest block. A place whose request is already being asked is
// never taken. An address that lost a place is refused for a few seconds, so that reconnecting
// at once cannot keep the places changing hands.
class WaitingPlaces {
public:
    using Clock = std::chrono::steady_clock;
    using Place = quint64;

    struct Taken {
        Place place;
        QString address;
    };
    struct Admission {
        Place place;
        std::optional<Taken> taken; // the place given up for it, whose connection must close
    };

    WaitingPlaces(const Limits &limits, std::chrono::milliseconds evictedRefusal);

    // A place for a newcomer from the address, or nothing when it is refused.
    std::optional<Admission> take(const QString &address, Clock::time_point now = Clock::now());
    // The place's request is being asked: it is no longer given up to newcomers.
    void keep(Place place);
    void release(Place place);

    qsizetype size() const { return m_held.size(); }

private:
    struct Held {
        Place place;
        QString address;
        QString block;
        bool kept = false;
    };

    bool recentlyEvicted(const QString &address, Clock::time_point now);
    // The oldest place that may be taken from the address holding the most in the block, when
    // that address holds more than `than`.
    std::optional<qsizetype> oldestOfBusiest(const QString &block, int than) const;

    const Limits m_limits;
    const std::chrono::milliseconds m_evictedRefusal;
    QList<Held> m_held;                                          // oldest first
    std::deque<std::pair<QString, Clock::time_point>> m_evicted; // oldest first
    Place m_next = 0;
};

} // namespace wendrift
