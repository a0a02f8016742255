#pragma once

#include <QString>
#include <QStringList>

namespace wendrift {

class PreferenceStore;

// 16 lowercase hex digits from 8 cryptographically secure random bytes.
QString generateId();

// The 103 names a device carries until its user names it.
const QStringList &funNameList();
// A stable name for an identifier: the same text always gives the same name.
QString pickFunName(const QString &id);

// "#" and three digits derived from an address text, printed beside device names.
QString deviceCode(const QString &address);

// Makes sure the store holds "device_id" and "device_fun_name", generating what is
// missing or empty; an existing identifier is kept.
void ensureStoredIdentity(PreferenceStore &store);

// The host name cut to 20 characters, or "Unknown".
QString safeHostname();

} // namespace wendrift
