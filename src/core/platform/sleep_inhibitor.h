#pragma once

namespace wendrift {

// Keeps the machine from going to sleep, where the system offers a way to.
class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;

    // Asks the system not to sleep until release(). Calls come in pairs, never nested.
    virtual void hold() = 0;
    virtual void release() = 0;
};

} // namespace wendrift
