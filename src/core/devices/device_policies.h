#pragma once

#include "identity/device_info.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

namespace wendrift {

class PreferenceStore;

// What this device does with a request from a peer device.
enum class ReceivePolicy { ask, acceptAutomatically, block };

// "ask", "accept" or "block", as stored; nothing for another word.
QString policyWord(ReceivePolicy policy);
std::optional<ReceivePolicy> policyOfWord(const QString &word);

// A device heard on the network, as the preference file keeps it: who it was last, where,
// when, and what to do with its requests.
struct KnownDevice {
    QString id;
    QString name;
    QString address;
    int port = 0;
    QDateTime lastSeen;
    ReceivePolicy policy = ReceivePolicy::ask;

    bool operator==(const KnownDevice &) const = default;
};

namespace known_devices {

// One compact JSON object per device.
QString encode(const KnownDevice &device);
// Nothing for a text that is no device: not JSON, an id missing or too long, an unknown policy.
std::optional<KnownDevice> decode(const QString &text);

// The devices as the file keeps them: each id once (the first entry wins, so entries put in
// front replace stored ones), newest first, at most `limit`. Devices with a policy of their
// own are kept before those that were only seen, so that a flood of made-up devices can only
// push out others of its kind.
QList<KnownDevice> normalized(const QList<KnownDevice> &devices, qsizetype limit);

} // namespace known_devices

// The devices this one has heard, with the receive policy the user gave each, kept in the
// preference file that the app and every command-line process share: a policy set by one is
// read by the others. Reads answer the store as it is now; writes are read-modify-writes of
// this one key, so nobody's change is lost.
//
// Sightings are written at most once per `writeDelay`, and only what a list of devices shows
// changed (a new device, a new name or address, a last sighting long ago), so beacons never
// become a stream of writes. The store must outlive this.
class DevicePolicies : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype limit = 100;
    static constexpr qint64 defaultAutoAcceptLimit = qint64(1024) * 1024 * 1024;
    // Ids and names longer than this come from no real device: such a sighting is not kept,
    // such a name is cut.
    static constexpr qsizetype maxIdLength = 128;
    static constexpr qsizetype maxNameLength = 64;

    explicit DevicePolicies(PreferenceStore &store,
                            std::chrono::milliseconds writeDelay = std::chrono::seconds(2),
                            QObject *parent = nullptr);
    // Writes the sightings still waiting.
    ~DevicePolicies() override;

    // Newest first.
    QList<KnownDevice> devices() const;
    std::optional<KnownDevice> device(const QString &id) const;
    // Ask for a device that is not kept.
    ReceivePolicy policyOf(const QString &id) const;

    // Setters throw PreferenceError when the change could not be stored. A device not kept
    // yet is kept from now on, with what `seen` tells of it (if anything).
    void setPolicy(const QString &id, ReceivePolicy policy,
                   const std::optional<DeviceInfo> &seen = std::nullopt);
    void forget(const QString &id);

    // The largest request that a device with Accept automatically sends without asking.
    qint64 autoAcceptLimit() const;
    void setAutoAcceptLimit(qint64 bytes);

    // What the policy of the device makes of a request of `bytes`, when the save folder has
    // `available` bytes free (negative: not known): Accept automatically turns into Ask for a
    // request over the limit or one that does not fit. Reads the file afresh first, so that
    // a policy another process set a moment ago applies.
    ReceivePolicy verdict(const QString &id, qint64 bytes, qint64 available);

    // The peers discovery hears now (its table is bounded, so are the sightings waiting);
    // what changed is written a moment later, in one go.
    void noteSeen(const QList<DeviceInfo> &peers);

signals:
    // The devices or the limit read differently: changed here or by another process.
    void changed();

private:
    QList<KnownDevice> stored() const;
    void writePending();
    // Writes the sightings waiting and then the change to the stored list.
    void update(const std::function<void(QList<KnownDevice> &)> &change);

    PreferenceStore &m_store;
    QTimer m_writeTimer;
    QHash<QString, KnownDevice> m_pending;
    mutable QStringList m_cachedTexts;
    mutable QList<KnownDevice> m_cached;
};

} // namespace wendrift
