#pragma once

#include <QString>

namespace wendrift {

// The Material icon that stands for a device of this platform word ("android", "linux", …),
// compared in lower case; the generic devices icon for any other word.
QString deviceIcon(const QString &platform);

} // namespace wendrift
