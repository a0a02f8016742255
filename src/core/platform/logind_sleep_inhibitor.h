#pragma once

#include "platform/sleep_inhibitor.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace wendrift {

// The sleep lock of systemd-logind on the system bus: the lock is a file descriptor that
// logind hands out, and the machine may sleep again once every copy of it is closed. Where
// there is no system bus or no logind, nothing is held and that is logged once. The bus is
// reached on the first hold, so a run that moves no files never connects to it, and only once
// the event loop runs again, so that connecting to it never delays a transfer's start.
class LogindSleepInhibitor : public QObject, public SleepInhibitor {
    Q_OBJECT
public:
    using QObject::QObject;

    void hold() override;
    void release() override;

private:
    void ask();
    void takeLock(const QDBusUnixFileDescriptor &lock);
    void cannotHold(const QString &why);

    bool m_wanted = false;
    bool m_asking = false;
    bool m_told = false;
    QDBusUnixFileDescriptor m_lock;
};

} // namespace wendrift
