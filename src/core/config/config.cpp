/*
 * Scales the confirmation wait with the size: by default 10.5 MiB gives 90 s + 10 s = 100 s.
 */
#include "config/config.h"

#include <algorithm>

namespace wendrift {

milliseconds Timings::confirmationTimeout(qint64 totalBytes) const {
    const qint64 mib = std::max<qint64>(totalBytes, 0) / (1024 * 1024);
    const milliseconds wanted = confirmationBase + confirmationPerMiB * mib;
    return std::clamp(wanted, confirmationBase, confirmationMax);
}

} // namespace wendrift
