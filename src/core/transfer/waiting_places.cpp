/*
 * Decides who gets a waiting place, using only addresses, counts and arrival order; it touches no
 * sockets. take() first refuses the recently evicted and those at their own limit, then frees a
 * place if the block or the whole is full. m_held stays oldest first because places are only
 * appended, and both the choice of victim and the expiry of evictions depend on such ordering.
 */
#include "transfer/waiting_places.h"

#include <QHash>
#include <QHostAddress>

#include <algorithm>

namespace wendrift {

namespace {

// Evicted addresses remembered at once; beyond it the oldest are forgotten early.
constexpr std::size_t maxRememberedEvictions = 1024;

// The /24 of an IPv4 address; any other address is a block of its own.
QString blockOf(const QString &address) {
    // Dropping the low 8 bits gives the 256 addresses of a /24 the same text.
    bool isIPv4 = false;
    const quint32 ip = QHostAddress(address).toIPv4Address(&isIPv4);
    return isIPv4 ? QString::number(ip >> 8) : address;
}

} // namespace

WaitingPlaces::WaitingPlaces(const Limits &limits, std::chrono::milliseconds evictedRefusal)
    : m_limits(limits), m_evictedRefusal(evictedRefusal) {}

std::optional<WaitingPlaces::Admission> WaitingPlaces::take(const QString &address,
                                                            Clock::time_point now) {
    if (recentlyEvicted(address, now))
        return std::nullopt;
    const QString block = blockOf(address);
    QHash<QString, int> perBlock;
    int ownPlaces = 0;
    for (const Held &held : std::as_const(m_held)) {
        ++perBlock[held.block];
        ownPlaces += held.address == address ? 1 : 0;
    }
    // An address at its own limit is refused outright and displaces nobody.
    if (ownPlaces >= m_limits.maxPendingPerAddress)
        return std::nullopt;

    const int ownBlock = perBlock.value(block);
    const bool blockFull = ownBlock >= m_limits.maxPendingPerBlock;
    std::optional<Taken> taken;
    if (blockFull || m_held.size() >= m_limits.maxPendingConnections) {
        const auto largest = std::max_element(perBlock.cbegin(), perBlock.cend());
        const bool fromOwnBlock = blockFull || ownBlock >= *largest;
        // Within its own block a newcomer must hold fewer places than the victim: holding 1, it
        // can displace an address with 3 but not one with 1. For another block the bar is 0, as
        // that block already holds more than the newcomer's.
        const std::optional<qsizetype> victim =
            fromOwnBlock ? oldestOfBusiest(block, ownPlaces) : oldestOfBusiest(largest.key(), 0);
        if (!victim)
            return std::nullopt;
        taken = Taken{m_held[*victim].place, m_held[*victim].address};
        // The victim's index is valid only until removeAt, so its place and address are copied
        // first.
        m_evicted.emplace_back(m_held[*victim].address, now);
        if (m_evicted.size() > maxRememberedEvictions)
            m_evicted.pop_front();
        m_held.removeAt(*victim);
    }
    // Numbers count up and are not handed out again, so releasing a place already taken away finds
    // nothing and cannot hit a newer one.
    const Place place = m_next++;
    m_held.append({place, address, block});
    return Admission{place, taken};
}

void WaitingPlaces::keep(Place place) {
    for (Held &held : m_held) {
        if (held.place == place)
            held.kept = true;
    }
}

void WaitingPlaces::release(Place place) {
    m_held.removeIf([place](const Held &held) { return held.place == place; });
}

bool WaitingPlaces::recentlyEvicted(const QString &address, Clock::time_point now) {
    // Entries are added in time order, so expired ones are all at the front. An age of exactly the
    // refusal time counts as expired.
    while (!m_evicted.empty() && now - m_evicted.front().second >= m_evictedRefusal)
        m_evicted.pop_front();
    return std::any_of(m_evicted.cbegin(), m_evicted.cend(),
                       [&](const auto &evicted) { return evicted.first == address; });
}

std::optional<qsizetype> WaitingPlaces::oldestOfBusiest(const QString &block, int than) const {
    QHash<QString, int> perAddress;
    for (const Held &held : m_held) {
        // Kept places do not count here: an address with 3 kept and 1 open place counts as 1,
        // though the newcomer's own count in take() includes kept ones.
        if (held.block == block && !held.kept)
            ++perAddress[held.address];
    }
    if (perAddress.isEmpty())
        return std::nullopt;
    const int most = *std::max_element(perAddress.cbegin(), perAddress.cend());
    if (most <= than)
        return std::nullopt;
    // The first match is the oldest, which also settles a tie between equally busy addresses.
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        const Held &held = m_held[i];
        if (held.block == block && !held.kept && perAddress.value(held.address) == most)
            return i;
    }
    return std::nullopt;
}

} // namespace wendrift
