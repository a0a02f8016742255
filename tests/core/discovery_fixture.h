#pragma once

// Shared by the discovery tests: short timings, a network the test can change under a
// running service, the log recorder, a recorder of states, and a way to follow a coroutine of
// the service from a test function.

#include "config/config.h"
#include "discovery/discovery_service.h"
#include "identity/device_info.h"
#include "network/network_state.h"
#include "support/log_recorder.h"
#include "support/loopback.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QUdpSocket>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace wendrift::test {

using namespace std::chrono_literals;

inline Config fastConfig() {
    Config config;
    config.ports.discovery = freeUdpPort();
    Timings &timings = config.timings;
    timings.beaconInterval = 50ms;
    timings.cleanupInterval = 100ms;
    // Long against the beacon interval, so a test process stalled by a busy machine does
    // not expire peers that are still there.
    timings.peerExpiry = 2000ms;
    timings.scanWindow = 200ms;
    timings.burstDelays = {10ms, 20ms, 40ms, 70ms};
    timings.bindRetryDelay = 20ms;
    timings.networkMonitorInterval = 50ms;
    // Shorter than the monitor interval: every tick that still sees a change re-arms it.
    timings.recoveryDebounce = 20ms;
    timings.recoverySpacing = 150ms;
    timings.restartPause = 10ms;
    return config;
}

// Beacons sent to 127.255.255.255 reach every socket on the port with source 127.0.0.1,
// which 127.0.0.255 makes a reachable /24 network.
inline NetworkState loopbackNetwork(const QString &ip) {
    NetworkState state;
    state.ip = ip;
    state.subnets = {QStringLiteral("127.255.255.255"), QStringLiteral("127.0.0.255")};
    state.ifaces = {QStringLiteral("lo")};
    state.usable = true;
    return state;
}

inline DeviceInfo device(const QString &id, const QString &name) {
    DeviceInfo info;
    info.id = id;
    info.name = name;
    info.ip = QStringLiteral("127.0.0.1");
    info.port = 45679;
    info.platform = QStringLiteral("linux");
    return info;
}

// QCOMPARE cannot print a DiscoveryState (argument-dependent lookup finds our toString
// before QTest's), so tests compare the text form.
inline QString stateOf(const DiscoveryService &service) {
    return toString(service.state());
}

inline QStringList names(const QList<DeviceInfo> &devices) {
    QStringList result;
    for (const DeviceInfo &device : devices)
        result.append(device.name);
    return result;
}

// The network as the service sees it; the machine's own cannot be switched by a test.
class FakeNetwork {
public:
    explicit FakeNetwork(NetworkState state)
        : m_state(std::make_shared<NetworkState>(std::move(state))) {}

    void set(NetworkState state) { *m_state = std::move(state); }
    std::function<NetworkState()> resolver() const {
        return [state = m_state] { return *state; };
    }

private:
    std::shared_ptr<NetworkState> m_state;
};

// The states a service announced, in order, repeats folded, with the number of peers it
// listed at each ("DiscoveryState.scanning/0").
class StateTrail : public QObject {
public:
    explicit StateTrail(DiscoveryService &service) {
        connect(&service, &DiscoveryService::changed, this, [this, &service] {
            const QString entry = toString(service.state()) + QLatin1Char('/') +
                                  QString::number(service.peers().size());
            if (m_entries.isEmpty() || m_entries.last() != entry)
                m_entries.append(entry);
            const QString state = toString(service.state());
            if (m_states.isEmpty() || m_states.last() != state)
                m_states.append(state);
        });
    }

    const QStringList &states() const { return m_states; }
    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_states;
    QStringList m_entries;
};

// What became of a coroutine: its value, or the text of what it threw.
template<typename T> struct Outcome {
    bool done = false;
    std::conditional_t<std::is_void_v<T>, std::monostate, T> value{};
    std::optional<QString> error;
};

template<typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            outcome->value = co_await task;
    } catch (const std::exception &error) {
        outcome->error = QString::fromUtf8(error.what());
    }
    outcome->done = true;
}

// Follows a running coroutine; a test waits for it with QTRY_VERIFY(outcome->done).
template<typename T> std::shared_ptr<Outcome<T>> follow(QCoro::Task<T> &&task) {
    auto outcome = std::make_shared<Outcome<T>>();
    settle(std::move(task), outcome);
    return outcome;
}

} // namespace wendrift::test
