/*
 * Lets the settings screen change the stored device policies and the automatic accept limit. Each
 * change is checked, written through store, and announced only if the write succeeded. Until
 * servicesReady has supplied the policies, the setters do nothing and the limit shown comes from
 * the default.
 */
#include "controllers/devices_controller.h"

#include "controllers/app_services.h"
#include "core_services.h"
#include "models/known_device_list_model.h"
#include "support/errors.h"
#include "support/format.h"
#include "support/logging.h"

#include <QDebug>

namespace wendrift {

namespace {

constexpr qint64 mib = 1024 * 1024;

} // namespace

// Must stay in ascending order, since limitIndex keeps the last entry that fits. mib is 64 bits
// wide, so the larger products do not overflow int.
const QList<qint64> DevicesController::limits = {100 * mib, 500 * mib, 1024 * mib, 5 * 1024 * mib,
                                                 20 * 1024 * mib};

DevicesController::DevicesController(QObject *parent) : ScreenController(parent) {}

void DevicesController::servicesReady(AppServices &services) {
    m_policies = &services.core().devicePolicies();
    m_devices = new KnownDeviceListModel(*m_policies, this);
    // A successful setLimitIndex emits nothing itself; limitChanged reaches QML through this
    // connection.
    connect(m_policies, &DevicePolicies::changed, this, &DevicesController::limitChanged);
}

QStringList DevicesController::limitChoices() const {
    QStringList choices;
    for (const qint64 limit : limits)
        choices.append(formatBytes(limit));
    return choices;
}

int DevicesController::limitIndex() const {
    const qint64 stored =
        m_policies ? m_policies->autoAcceptLimit() : DevicePolicies::defaultAutoAcceptLimit;
    int index = 0;
    // A stored 600 MiB gives index 1 (500 MiB); a limit below the smallest choice, say 50 MiB,
    // stays at index 0.
    for (int i = 0; i < limits.size(); ++i) {
        if (limits[i] <= stored)
            index = i;
    }
    return index;
}

void DevicesController::setLimitIndex(int index) {
    if (!m_policies || index < 0 || index >= limits.size() || index == limitIndex())
        return;
    if (store([&] { m_policies->setAutoAcceptLimit(limits[index]); }))
        services()->announcer()->say(tr("Trusted devices are accepted automatically up to %1")
                                         .arg(formatBytes(limits[index])));
}

// Callers check m_policies first; it is dereferenced here unguarded.
QString DevicesController::nameOf(const QString &deviceId) const {
    const std::optional<KnownDevice> device = m_policies->device(deviceId);
    return device && !device->name.isEmpty() ? device->name : tr("Unnamed device");
}

// The number comes from QML, so its range is checked before the cast to ReceivePolicy. Choosing
// the policy already in force writes and announces nothing.
void DevicesController::setPolicy(const QString &deviceId, int policy) {
    if (!m_policies || policy < int(ReceivePolicy::ask) || policy > int(ReceivePolicy::block) ||
        m_policies->policyOf(deviceId) == ReceivePolicy(policy))
        return;
    if (!store([&] { m_policies->setPolicy(deviceId, ReceivePolicy(policy)); }))
        return;
    const QString name = nameOf(deviceId);
    switch (ReceivePolicy(policy)) {
    case ReceivePolicy::ask:
        services()->announcer()->say(tr("Requests from %1 will be asked about").arg(name));
        break;
    case ReceivePolicy::acceptAutomatically:
        services()->announcer()->say(
            tr("Requests from %1 will be accepted automatically").arg(name));
        break;
    case ReceivePolicy::block:
        services()->announcer()->say(tr("%1 is blocked").arg(name));
        break;
    }
}

void DevicesController::forget(const QString &deviceId) {
    if (!m_policies || !m_policies->device(deviceId))
        return;
    // Read before the device is forgotten, as the name is looked up in the same store.
    const QString name = nameOf(deviceId);
    if (store([&] { m_policies->forget(deviceId); }))
        services()->announcer()->say(tr("%1 forgotten").arg(name));
}

// A store that cannot be written is logged; the section shows what the store holds either way.
bool DevicesController::store(const std::function<void()> &change) {
    try {
        change();
        return true;
    } catch (const PreferenceError &error) {
        qCWarning(lcSettings).noquote()
            << "[Settings] Could not store a device policy:" << error.what();
        // Sent although the limit is unchanged, so that a bound control reads the stored value
        // again and drops the choice that was not saved.
        emit limitChanged();
        return false;
    }
}

} // namespace wendrift
