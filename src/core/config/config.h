#pragma once

#include <QtGlobal>

#include <array>
#include <chrono>

namespace wendrift {

using std::chrono::milliseconds;

// Ports the product speaks on. Tests and several instances on one machine use others.
struct Ports {
    quint16 discovery = 45678;
    quint16 transfer = 45679;
};

// Every timer of discovery and transfer, in one place so tests can shorten them.
struct Timings {
    milliseconds beaconInterval{2000};
    milliseconds cleanupInterval{5000};
    milliseconds peerExpiry{15000};
    milliseconds scanWindow{4000};
    std::array<milliseconds, 4> burstDelays{milliseconds{200}, milliseconds{400}, milliseconds{800},
                                            milliseconds{1400}};
    int bindAttempts = 3;
    milliseconds bindRetryDelay{500};

    milliseconds networkMonitorInterval{2500};
    milliseconds recoveryDebounce{1200};
    milliseconds recoverySpacing{3000};
    milliseconds restartPause{300};

    milliseconds connectTimeout{10000};
    milliseconds headerTimeout{15000};
    milliseconds decisionTimeout{60000};
    // Confirmations after the last byte: base + one step per whole MiB, clamped to the maximum.
    milliseconds confirmationBase{90000};
    milliseconds confirmationPerMiB{1000};
    milliseconds confirmationMax{1800000};

    // A transfer in which no byte moves for this long has failed, on either side.
    milliseconds stallLimit{60000};
    // An address whose waiting connection was closed for a newcomer is refused this long.
    milliseconds evictedRefusal{5000};
    // After the user declines a sender, its requests are declined unasked for this long; the
    // time doubles with each request meanwhile, up to the longest.
    milliseconds declineCooldown{10000};
    milliseconds longestDeclineCooldown{300000};
    // A warning that a peer can make us repeat is written at most once per this interval.
    milliseconds repeatedLogInterval{10000};

    milliseconds progressPacketInterval{120};
    // How long the home screen waits, after an acceptance, for the records of the request
    // before it leaves them to the Receive tab instead of opening the receive screen.
    milliseconds transferIdsWait{5000};
    // How long the Send tab keeps showing a manual refresh after discovery has restarted its
    // scan, so that peers answering the new beacons can appear before the status clears.
    milliseconds refreshSettle{1500};
    milliseconds notifyInterval{100};
    // How long after an exchange ends the service tidies up: the finished records beyond the
    // history go, and memory goes back to the system once nothing runs.
    milliseconds tidyUpDelay{1000};

    milliseconds confirmationTimeout(qint64 totalBytes) const;
};

// Sizes and counts that bound memory and work whatever a peer sends.
struct Limits {
    qint64 progressPacketBytes = 64 * 1024;
    qint64 maxHeaderBytes = 4 * 1024 * 1024;
    quint32 maxSenderNameBytes = 64 * 1024;
    quint32 maxFileNameBytes = 64 * 1024;
    quint32 maxFileCount = 100000;
    int maxPendingConnections = 32;
    int maxPendingPerAddress = 8;
    // Per block of addresses (a /24): others can still wait while one network floods us.
    int maxPendingPerBlock = 16;
    // Peers discovery keeps at once; beacons of further new devices wait for room.
    int maxPeers = 256;
    qint64 sendChunkBytes = 1024 * 1024;
    // What the receiver lets the socket buffer before TCP holds the sender back; data is
    // taken from the socket in pieces of up to this size.
    qint64 receiveBufferBytes = 1024 * 1024;
    int historyLimit = 100;
};

struct Config {
    Ports ports;
    Timings timings;
    Limits limits;
};

} // namespace wendrift
