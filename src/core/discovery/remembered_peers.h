#pragma once

#include <QList>
#include <QString>

namespace wendrift {

class PreferenceStore;

// Peers this device heard or sent to, newest first, kept in the preference file so that
// beacons still reach them by unicast on networks that drop broadcast.
class RememberedPeers {
public:
    struct Peer {
        QString address;
        int port = 0;
    };
    static constexpr qsizetype limit = 32;

    // The store must outlive this.
    explicit RememberedPeers(PreferenceStore &store) : m_store(store) {}

    // Puts the peer first unless it is there already; an address that is no usable IPv4
    // unicast address, or a port outside 1-65535, is not kept.
    void remember(const QString &address, int port);
    // What the file holds that is valid, newest first.
    QList<Peer> peers() const;

private:
    PreferenceStore &m_store;
};

} // namespace wendrift
