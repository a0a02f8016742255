#pragma once

#include "config/config.h"
#include "support/log_limiter.h"
#include "transfer/waiting_places.h"

#include <QHash>
#include <QString>

#include <memory>

class QTcpSocket;

namespace wendrift {

// The connections that wait for a whole header or for the user's answer, each in one of the
// waiting places; a newcomer may take the place of an older one, whose connection then closes.
class WaitingConnections {
public:
    // Holds a connection's place while it lives.
    class Seat {
    public:
        Seat(WaitingConnections &owner, WaitingPlaces::Place place, QTcpSocket *connection);
        ~Seat();
        Seat(const Seat &) = delete;
        Seat &operator=(const Seat &) = delete;

        // The request is being asked: the place is no longer given up to newcomers.
        void keep();

    private:
        friend class WaitingConnections;
        // The place has gone to a newcomer: the connection is closed, and its receive ends as
        // one whose sender left.
        void evict();

        WaitingConnections *m_owner;
        const WaitingPlaces::Place m_place;
        QTcpSocket *const m_connection;
    };

    explicit WaitingConnections(const Config &config);

    // A seat for the newcomer, or nothing when it is refused (its connection is then closed).
    std::unique_ptr<Seat> admit(QTcpSocket *connection, const QString &peerIp);

private:
    WaitingPlaces m_places;
    QHash<WaitingPlaces::Place, Seat *> m_seats;
    LogLimiter m_log;
};

} // namespace wendrift
