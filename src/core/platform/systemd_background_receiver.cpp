/*
 * Asks about one user unit and stops it through D-Bus calls awaited in coroutines, so that the
 * event loop keeps running meanwhile. activeState() gets the unit's object path from the manager
 * and reads the state there, isRunning() reduces that text to yes or no, and stop() queues a stop
 * job and then polls isRunning(). A query that fails gives an empty state, which counts as not
 * running.
 */
#include "platform/systemd_background_receiver.h"

#include "support/logging.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDebug>
#include <QStringList>
#include <QTimer>
#include <qcorosignal.h>
#include <qcorotimer.h>

#include <chrono>

namespace wendrift {

namespace {

using namespace std::chrono_literals;

const QString systemd = QStringLiteral("org.freedesktop.systemd1");
const QString managerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString manager = QStringLiteral("org.freedesktop.systemd1.Manager");

// A stop ends the service's transfers through their own clean-up; that takes moments.
constexpr auto stopLimit = 10s;
constexpr auto stopPoll = 100ms;

// An error comes back as a message, not as an exception, so callers check its type before they use
// the arguments. Bus and message are taken by value because the coroutine has to own them across
// the wait.
QCoro::Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message) {
    QDBusPendingCallWatcher watcher(bus.asyncCall(message));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

} // namespace

QCoro::Task<QString> SystemdBackgroundReceiver::activeState() {
    if (!m_bus.isConnected())
        co_return QString();
    QDBusMessage getUnit =
        QDBusMessage::createMethodCall(systemd, managerPath, manager, QStringLiteral("GetUnit"));
    getUnit << unitName;
    const QDBusMessage unit = co_await call(m_bus, getUnit);
    if (unit.type() != QDBusMessage::ReplyMessage || unit.arguments().isEmpty())
        co_return QString();
    // The property is read from the unit's own object, whose path is the answer to GetUnit, not
    // from the manager.
    QDBusMessage get = QDBusMessage::createMethodCall(
        systemd, qvariant_cast<QDBusObjectPath>(unit.arguments().constFirst()).path(),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.systemd1.Unit") << QStringLiteral("ActiveState");
    const QDBusMessage state = co_await call(m_bus, get);
    if (state.type() != QDBusMessage::ReplyMessage || state.arguments().isEmpty())
        co_return QString();
    // Get wraps the value in a D-Bus variant, so it is unwrapped twice: the argument to a
    // QDBusVariant, then that to the text.
    co_return qvariant_cast<QDBusVariant>(state.arguments().constFirst()).variant().toString();
}

QCoro::Task<bool> SystemdBackgroundReceiver::isRunning() {
    // A unit that is still stopping still holds its ports.
    static const QStringList running{QStringLiteral("active"), QStringLiteral("activating"),
                                     QStringLiteral("reloading"), QStringLiteral("deactivating")};
    const QString state = co_await activeState();
    co_return running.contains(state);
}

QCoro::Task<bool> SystemdBackgroundReceiver::stop() {
    QDBusMessage stopUnit =
        QDBusMessage::createMethodCall(systemd, managerPath, manager, QStringLiteral("StopUnit"));
    // In "replace" mode a conflicting job already queued for the unit, such as a start, gives way
    // to this stop.
    stopUnit << unitName << QStringLiteral("replace");
    const QDBusMessage reply = co_await call(m_bus, stopUnit);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcPlatform).noquote()
            << "[Platform] Could not stop" << unitName << ":" << reply.errorMessage();
        co_return false;
    }
    // The job is queued; the port is free once the unit has ended.
    for (auto waited = 0ms; waited < stopLimit; waited += stopPoll) {
        // Checked before the pause, so a unit that has already ended costs no delay. Only the
        // pauses count towards the limit: 10 s in steps of 100 ms makes at most 100 checks, and
        // the time the queries take comes on top.
        const bool running = co_await isRunning();
        if (!running)
            co_return true;
        QTimer pause;
        pause.start(stopPoll);
        co_await qCoro(pause).waitForTimeout();
    }
    co_return false;
}

} // namespace wendrift
