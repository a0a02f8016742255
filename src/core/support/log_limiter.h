#pragma once

#include <chrono>
#include <optional>

namespace wendrift {

// Lets a log line that a peer can make us repeat through at most once per interval.
class LogLimiter {
public:
    explicit LogLimiter(std::chrono::milliseconds interval) : m_interval(interval) {}

    // True when the line may be written now.
    bool allow() {
        const auto now = std::chrono::steady_clock::now();
        if (m_last && now - *m_last < m_interval)
            return false;
        m_last = now;
        return true;
    }

private:
    std::chrono::milliseconds m_interval;
    std::optional<std::chrono::steady_clock::time_point> m_last;
};

} // namespace wendrift
