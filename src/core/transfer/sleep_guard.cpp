/*
 * Calls the inhibitor only when the count leaves or returns to zero; holds are counted even
 * without an inhibitor.
 */
#include "transfer/sleep_guard.h"

#include "platform/sleep_inhibitor.h"

namespace wendrift {

SleepGuard::Hold::Hold(SleepGuard &guard) : m_guard(guard) {
    if (m_guard.m_holds++ == 0 && m_guard.m_inhibitor)
        m_guard.m_inhibitor->hold();
}

SleepGuard::Hold::~Hold() {
    if (--m_guard.m_holds == 0 && m_guard.m_inhibitor)
        m_guard.m_inhibitor->release();
}

} // namespace wendrift
