#pragma once

namespace wendrift {

class SleepInhibitor;

// Counts what keeps the machine awake: one hold per send and per accepted receive. The
// inhibitor holds while any hold lives, and lets go once the last has gone, however its
// transfer ended.
class SleepGuard {
public:
    void setInhibitor(SleepInhibitor *inhibitor) { m_inhibitor = inhibitor; }

    class Hold {
    public:
        explicit Hold(SleepGuard &guard);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        SleepGuard &m_guard;
    };

private:
    SleepInhibitor *m_inhibitor = nullptr;
    int m_holds = 0;
};

} // namespace wendrift
