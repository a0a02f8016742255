/*
 * Names the entries of the preference store in one place, so that code reading a value and code
 * writing it use the same key. Changing a string leaves values already stored under the old one
 * unread.
 */
#pragma once

#include <QString>

namespace wendrift::PreferenceKeys {

inline const QString deviceId = QStringLiteral("device_id");
inline const QString deviceFunName = QStringLiteral("device_fun_name");
inline const QString deviceName = QStringLiteral("device_name");
inline const QString themeMode = QStringLiteral("theme_mode");
inline const QString savePath = QStringLiteral("save_path");
inline const QString onboardingSeen = QStringLiteral("onboarding_seen");
inline const QString keepReceiving = QStringLiteral("keep_receiving_in_background");
inline const QString transferHistory = QStringLiteral("transfer_history");
inline const QString rememberedPeers = QStringLiteral("remembered_peers");
// A text list with one JSON object per device, written by DevicePolicies.
inline const QString knownDevices = QStringLiteral("known_devices");
// A byte count as decimal text.
inline const QString autoAcceptLimit = QStringLiteral("auto_accept_limit");

} // namespace wendrift::PreferenceKeys
