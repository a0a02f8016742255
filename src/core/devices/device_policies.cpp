/*
 * Keeps the devices heard, each with its receive policy, as JSON texts under one preference key.
 * Sightings from noteSeen() gather in m_pending until a timer writes them together, while
 * setPolicy() and forget() write at once and take the waiting sightings along. Writes of the list
 * go through update(), which works on the texts the store hands it: sightings first, then the
 * change, then normalizing. Reads go through stored(), which decodes again only when the texts
 * have changed, and do not show sightings still waiting.
 */
#include "devices/device_policies.h"

#include "config/preference_keys.h"
#include "platform/preference_store.h"
#include "support/errors.h"
#include "support/logging.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace wendrift {

namespace {

// A device heard again is written again only when its last sighting is older than this, so
// that "last seen" stays roughly right without a write per beacon.
constexpr std::chrono::minutes seenRefresh{10};

// These names are part of the stored format. With a different idKey or policyKey, decode() would
// reject the entries already written.
const QString idKey = QStringLiteral("id");
const QString nameKey = QStringLiteral("name");
const QString addressKey = QStringLiteral("address");
const QString portKey = QStringLiteral("port");
const QString lastSeenKey = QStringLiteral("lastSeen");
const QString policyKey = QStringLiteral("policy");

// An entry that cannot be decoded is skipped. As update() writes back what this returns, the next
// write removes such an entry from the store.
QList<KnownDevice> decodeAll(const QStringList &texts) {
    QList<KnownDevice> devices;
    for (const QString &text : texts) {
        if (const std::optional<KnownDevice> device = known_devices::decode(text))
            devices.append(*device);
    }
    return devices;
}

QStringList encodeAll(const QList<KnownDevice> &devices) {
    QStringList texts;
    for (const KnownDevice &device : devices)
        texts.append(known_devices::encode(device));
    return texts;
}

// The details of the sightings over those stored, each device's policy kept as stored.
void applySightings(QList<KnownDevice> &devices, const QHash<QString, KnownDevice> &sightings) {
    for (const KnownDevice &seen : sightings) {
        const auto kept =
            std::find_if(devices.begin(), devices.end(),
                         [&](const KnownDevice &device) { return device.id == seen.id; });
        // A device not stored yet joins at the front with the sighting's own policy, which is ask.
        if (kept == devices.end()) {
            devices.prepend(seen);
            continue;
        }
        kept->name = seen.name;
        kept->address = seen.address;
        kept->port = seen.port;
        // The stored time may be the later one, for example when another process has written the
        // list since, and must not go back.
        kept->lastSeen = std::max(kept->lastSeen, seen.lastSeen);
    }
}

// The policy here matters only for a device that is new to the list; applySightings() leaves a
// stored one alone. A peer without a valid time counts as seen now.
KnownDevice sightingOf(const DeviceInfo &peer) {
    return {peer.id,
            peer.name.left(DevicePolicies::maxNameLength),
            peer.ip,
            peer.port,
            peer.lastSeen.isValid() ? peer.lastSeen : QDateTime::currentDateTime(),
            ReceivePolicy::ask};
}

} // namespace

QString policyWord(ReceivePolicy policy) {
    switch (policy) {
    case ReceivePolicy::acceptAutomatically:
        return QStringLiteral("accept");
    case ReceivePolicy::block:
        return QStringLiteral("block");
    case ReceivePolicy::ask:
        break;
    }
    return QStringLiteral("ask");
}

// Searches through policyWord(), so the two directions cannot drift apart. An unknown or missing
// word gives nullopt rather than ask, and decode() then rejects the whole entry.
std::optional<ReceivePolicy> policyOfWord(const QString &word) {
    for (const ReceivePolicy policy :
         {ReceivePolicy::ask, ReceivePolicy::acceptAutomatically, ReceivePolicy::block}) {
        if (policyWord(policy) == word)
            return policy;
    }
    return std::nullopt;
}

namespace known_devices {

QString encode(const KnownDevice &device) {
    QJsonObject json{{idKey, device.id},
                     {nameKey, device.name},
                     {addressKey, device.address},
                     {portKey, device.port},
                     {policyKey, policyWord(device.policy)}};
    // Milliseconds since the epoch fit a JSON double exactly. An invalid time is left out, and
    // decode() leaves it invalid in turn.
    if (device.lastSeen.isValid())
        json.insert(lastSeenKey, double(device.lastSeen.toMSecsSinceEpoch()));
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::optional<KnownDevice> decode(const QString &text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    const QString id = json.value(idKey).toString();
    const std::optional<ReceivePolicy> policy = policyOfWord(json.value(policyKey).toString());
    // An overlong identifier rejects the entry, while an overlong name or address is merely cut:
    // the identifier is what devices are matched by, so a shortened one would stand for something
    // else.
    if (id.isEmpty() || id.size() > DevicePolicies::maxIdLength || !policy)
        return std::nullopt;
    KnownDevice device{id,
                       json.value(nameKey).toString().left(DevicePolicies::maxNameLength),
                       json.value(addressKey).toString().left(DevicePolicies::maxNameLength),
                       json.value(portKey).toInt(),
                       {},
                       *policy};
    if (json.value(lastSeenKey).isDouble())
        device.lastSeen =
            QDateTime::fromMSecsSinceEpoch(qint64(json.value(lastSeenKey).toDouble()));
    return device;
}

// Keeps the first entry of each identifier and at most limit devices, newest first, dropping those
// with policy ask before those with a chosen one. With a limit of 2 and A (ask, 10:00), B (block,
// 09:00) and C (ask, 11:00), sorting gives C, A, B, partitioning B, C, A, the cut B, C, and the
// last sort C, B. The blocked device stays although it is the oldest.
QList<KnownDevice> normalized(const QList<KnownDevice> &devices, qsizetype limit) {
    QList<KnownDevice> unique;
    QSet<QString> ids;
    for (const KnownDevice &device : devices) {
        if (!ids.contains(device.id)) {
            ids.insert(device.id);
            unique.append(device);
        }
    }
    const auto newestFirst = [](const KnownDevice &a, const KnownDevice &b) {
        return a.lastSeen > b.lastSeen;
    };
    std::stable_sort(unique.begin(), unique.end(), newestFirst);
    // The partition must be stable: it keeps newest first within both groups, so the cut takes the
    // oldest of a group.
    std::stable_partition(unique.begin(), unique.end(), [](const KnownDevice &device) {
        return device.policy != ReceivePolicy::ask;
    });
    unique.resize(std::min(unique.size(), limit));
    std::stable_sort(unique.begin(), unique.end(), newestFirst);
    return unique;
}

} // namespace known_devices

DevicePolicies::DevicePolicies(PreferenceStore &store, std::chrono::milliseconds writeDelay,
                               QObject *parent)
    : QObject(parent), m_store(store) {
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(writeDelay);
    connect(&m_writeTimer, &QTimer::timeout, this, &DevicePolicies::writePending);
    // Passing the news on is enough: stored() compares the texts at the next read, so no cache
    // needs clearing here.
    connect(&m_store, &PreferenceStore::changedElsewhere, this, [this](const QStringList &keys) {
        if (keys.contains(PreferenceKeys::knownDevices) ||
            keys.contains(PreferenceKeys::autoAcceptLimit))
            emit changed();
    });
}

DevicePolicies::~DevicePolicies() {
    // Nobody is told of a change made as this goes.
    blockSignals(true);
    // Sightings still waiting for the timer are written now, so the store must still be alive.
    writePending();
}

QList<KnownDevice> DevicePolicies::stored() const {
    const QStringList texts =
        m_store.textList(PreferenceKeys::knownDevices).value_or(QStringList());
    if (texts != m_cachedTexts) {
        m_cachedTexts = texts;
        m_cached = known_devices::normalized(decodeAll(texts), limit);
    }
    return m_cached;
}

QList<KnownDevice> DevicePolicies::devices() const {
    return stored();
}

std::optional<KnownDevice> DevicePolicies::device(const QString &id) const {
    for (const KnownDevice &device : stored()) {
        if (device.id == id)
            return device;
    }
    return std::nullopt;
}

// A device that is not stored is treated as ask.
ReceivePolicy DevicePolicies::policyOf(const QString &id) const {
    const std::optional<KnownDevice> kept = device(id);
    return kept ? kept->policy : ReceivePolicy::ask;
}

void DevicePolicies::setPolicy(const QString &id, ReceivePolicy policy,
                               const std::optional<DeviceInfo> &seen) {
    if (id.isEmpty() || id.size() > maxIdLength)
        return;
    KnownDevice fresh = seen ? sightingOf(*seen) : KnownDevice{.id = id};
    // The identifier passed in wins over the one in the seen record.
    fresh.id = id;
    update([fresh, policy](QList<KnownDevice> &devices) {
        // Waiting sightings have been applied by now, so a device heard but not yet written is
        // found here and only its policy changes. The details in fresh serve a device that is
        // neither stored nor waiting.
        const auto kept =
            std::find_if(devices.begin(), devices.end(),
                         [&](const KnownDevice &device) { return device.id == fresh.id; });
        if (kept != devices.end()) {
            kept->policy = policy;
            return;
        }
        KnownDevice added = fresh;
        added.policy = policy;
        devices.prepend(added);
    });
}

// A forgotten device that is heard again comes back as a new one, with policy ask.
void DevicePolicies::forget(const QString &id) {
    m_pending.remove(id);
    update([id](QList<KnownDevice> &devices) {
        devices.removeIf([&](const KnownDevice &device) { return device.id == id; });
    });
}

qint64 DevicePolicies::autoAcceptLimit() const {
    bool ok = false;
    const qint64 bytes =
        m_store.text(PreferenceKeys::autoAcceptLimit).value_or(QString()).toLongLong(&ok);
    // Missing, unreadable or negative text gives the default. A stored 0 is a real limit:
    // verdict() then asks about any request above 0 bytes.
    return ok && bytes >= 0 ? bytes : defaultAutoAcceptLimit;
}

void DevicePolicies::setAutoAcceptLimit(qint64 bytes) {
    m_store.setText(PreferenceKeys::autoAcceptLimit, QString::number(std::max<qint64>(bytes, 0)));
    emit changed();
}

ReceivePolicy DevicePolicies::verdict(const QString &id, qint64 bytes, qint64 available) {
    // Picks up what another process may have written, so that a device blocked there is blocked
    // here too.
    m_store.refresh();
    const ReceivePolicy policy = policyOf(id);
    if (policy != ReceivePolicy::acceptAutomatically)
        return policy;
    // Only automatic acceptance depends on size. With a limit of 1000, a request of 1000 bytes
    // passes and one of 1001 is asked about; a negative available skips the second check.
    if (bytes > autoAcceptLimit() || (available >= 0 && bytes > available))
        return ReceivePolicy::ask;
    return policy;
}

void DevicePolicies::noteSeen(const QList<DeviceInfo> &peers) {
    const QList<KnownDevice> kept = stored();
    for (const DeviceInfo &peer : peers) {
        if (peer.id.isEmpty() || peer.id.size() > maxIdLength)
            continue;
        const KnownDevice seen = sightingOf(peer);
        const auto known = std::find_if(kept.cbegin(), kept.cend(), [&](const KnownDevice &device) {
            return device.id == seen.id;
        });
        // Compared with the stored entry, not the waiting one. If that was last seen at 12:00 and
        // nothing else differs, a sighting at 12:10:00 is skipped and one at 12:10:01 is kept.
        const bool news =
            known == kept.cend() || known->name != seen.name || known->address != seen.address ||
            known->port != seen.port ||
            known->lastSeen.addSecs(std::chrono::seconds(seenRefresh).count()) < seen.lastSeen;
        if (news)
            m_pending.insert(seen.id, seen);
    }
    // A running timer is not restarted, or steady beacons could put the write off without end.
    if (!m_pending.isEmpty() && !m_writeTimer.isActive())
        m_writeTimer.start();
}

void DevicePolicies::writePending() {
    m_writeTimer.stop();
    if (m_pending.isEmpty())
        return;
    try {
        // The change is empty because update() applies the waiting sightings itself.
        update([](QList<KnownDevice> &) {});
    } catch (const PreferenceError &error) {
        qCWarning(lcSettings).noquote()
            << "[Settings] Could not store the devices seen:" << error.what();
        // Sightings that could not be stored are dropped, not retried; noteSeen() gathers them
        // afresh when discovery next reports its peers.
        m_pending.clear();
    }
}

void DevicePolicies::update(const std::function<void(QList<KnownDevice> &)> &change) {
    // This write carries the waiting sightings, so the timer has nothing left to do.
    m_writeTimer.stop();
    m_store.updateTextList(PreferenceKeys::knownDevices,
                           [sightings = m_pending, change](const QStringList &texts) {
                               QList<KnownDevice> devices = decodeAll(texts);
                               applySightings(devices, sightings);
                               // Runs after the sightings so that it has the last word: a device
                               // being forgotten is removed even if a sighting has just added it.
                               change(devices);
                               return encodeAll(known_devices::normalized(devices, limit));
                           });
    // Reached only if the store did not throw. After a failed setPolicy() or forget() the other
    // sightings therefore stay for a later write.
    m_pending.clear();
    emit changed();
}

} // namespace wendrift
