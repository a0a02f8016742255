#pragma once

#include <QCoroTask>

#include <chrono>

namespace wendrift {

// Bounds how long a long loop holds the one event loop: the loop asks `due()` between steps
// and, when it is, awaits `yield()`, which lets every pending event run before it goes on.
class TimeSlice {
public:
    explicit TimeSlice(std::chrono::milliseconds length = std::chrono::milliseconds{20})
        : m_length(length), m_start(Clock::now()) {}

    bool due() const { return Clock::now() - m_start >= m_length; }
    QCoro::Task<> yield();

private:
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds m_length;
    Clock::time_point m_start;
};

} // namespace wendrift
