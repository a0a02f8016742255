#pragma once

// A sender of one request of many small files, on a plain blocking socket in a thread of its
// own, so that the process it runs in measures its own event loop undisturbed by the sending.

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace wendrift::test {

struct BulkRequest {
    long files = 100000;
    long long fileSize = 1;
    // Every file named "x", so that all but the first are renamed on arrival.
    bool sameName = false;
};

// Sender name, file count, then each file's name and size, as a sender writes them.
std::string bulkHeader(const BulkRequest &request);

// Connects to the receiver on loopback, sends the header and, once accepted, every file's
// data while it reads the receiver's packets, until the receiver closes the connection.
class BulkSender {
public:
    BulkSender(BulkRequest request, quint16 port);
    // Waits for the sender to end.
    ~BulkSender();

    std::size_t headerBytes() const { return m_header.size(); }
    // Nanoseconds of the steady clock at the connection; 0 before it.
    std::int64_t connectedAtNs() const { return m_connectedAtNs; }
    // The receiver's confirmations of a complete file, and when the first came (nanoseconds
    // since the connection, -1 before it).
    long confirmed() const { return m_confirmed; }
    std::int64_t firstConfirmedNs() const { return m_firstConfirmedNs; }
    // The connection has closed (or could not be made).
    bool done() const { return m_done; }

private:
    void run(quint16 port);
    void countConfirmations(std::string &pending);

    const BulkRequest m_request;
    const std::string m_header;
    std::atomic<std::int64_t> m_connectedAtNs{0};
    std::atomic<long> m_confirmed{0};
    std::atomic<std::int64_t> m_firstConfirmedNs{-1};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// The steady clock in nanoseconds, as the figures above count it.
std::int64_t steadyNowNs();

} // namespace wendrift::test
