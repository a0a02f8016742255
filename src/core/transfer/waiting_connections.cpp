/*
 * Ties each waiting socket to a place granted by WaitingPlaces. admit asks for a place, closes the
 * connection that lost one if need be, and returns a Seat whose lifetime holds the new place.
 * m_seats maps places to seats without owning them, so a Seat must not outlive its
 * WaitingConnections unless it was evicted.
 */
#include "transfer/waiting_connections.h"

#include "support/logging.h"

#include <QDebug>
#include <QTcpSocket>

namespace wendrift {

WaitingConnections::Seat::Seat(WaitingConnections &owner, WaitingPlaces::Place place,
                               QTcpSocket *connection)
    : m_owner(&owner), m_place(place), m_connection(connection) {
    m_owner->m_seats.insert(place, this);
}

WaitingConnections::Seat::~Seat() {
    // An evicted seat has no owner: its place is already gone, so nothing is left to release.
    if (!m_owner)
        return;
    m_owner->m_seats.remove(m_place);
    m_owner->m_places.release(m_place);
}

void WaitingConnections::Seat::keep() {
    if (m_owner)
        m_owner->m_places.keep(m_place);
}

// The order matters: abort() can signal the disconnect at once, and a listener may then destroy
// this seat. The map entry and owner are cleared first, and no member is touched afterwards.
void WaitingConnections::Seat::evict() {
    m_owner->m_seats.remove(m_place);
    m_owner = nullptr;
    m_connection->abort();
}

WaitingConnections::WaitingConnections(const Config &config)
    : m_places(config.limits, config.timings.evictedRefusal),
      m_log(config.timings.repeatedLogInterval) {}

std::unique_ptr<WaitingConnections::Seat> WaitingConnections::admit(QTcpSocket *connection,
                                                                    const QString &peerIp) {
    const std::optional<WaitingPlaces::Admission> admitted = m_places.take(peerIp);
    if (!admitted) {
        if (m_log.allow())
            qCWarning(lcTransfer).noquote()
                << "[FileTransfer] Too many waiting connections; refusing" << peerIp;
        connection->abort();
        return nullptr;
    }
    if (admitted->taken) {
        if (m_log.allow())
            qCWarning(lcTransfer).noquote()
                << "[FileTransfer] Too many waiting connections; closing the oldest from"
                << admitted->taken->address;
        // take() has already removed the old place, so only the seat and its socket remain to be
        // dealt with.
        if (Seat *oldest = m_seats.value(admitted->taken->place))
            oldest->evict();
    }
    return std::make_unique<Seat>(*this, admitted->place, connection);
}

} // namespace wendrift
