#include "support/time_slice.h"

#include <QCoroTimer>

namespace wendrift {

QCoro::Task<> TimeSlice::yield() {
    // A zero timer fires once the events already waiting have been handled.
    co_await QCoro::sleepFor(std::chrono::milliseconds{0});
    m_start = Clock::now();
}

} // namespace wendrift
