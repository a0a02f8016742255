/*
 * Maps a platform word to an icon name by whole-word comparison after lower-casing, so "Android"
 * gives phone_android, while an empty word or "windows 11" falls through to devices.
 */
#include "models/device_icon.h"

namespace wendrift {

QString deviceIcon(const QString &platform) {
    const QString word = platform.toLower();
    if (word == u"android")
        return QStringLiteral("phone_android");
    if (word == u"ios")
        return QStringLiteral("phone_iphone");
    if (word == u"windows")
        return QStringLiteral("desktop_windows");
    if (word == u"macos")
        return QStringLiteral("laptop_mac");
    if (word == u"linux")
        return QStringLiteral("computer");
    return QStringLiteral("devices");
}

} // namespace wendrift
