#pragma once

#include <chrono>
#include <functional>

namespace wendrift {

// Runs this thread's events until `done` holds or the limit has passed; answers whether it
// holds. A destructor uses it to let the coroutines of its object end while the object still
// stands.
bool runEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit);

} // namespace wendrift
