/*
 * Plays a sender of many small files against a receiver on loopback and times the receiver's
 * confirmations. The constructor builds the whole header before it starts the thread. The thread
 * then connects, sends the header, waits for the one-byte decision, and sends data and reads
 * packets in a single poll loop. Its progress reaches the owner through atomic fields, and
 * destruction joins it.
 */
#include "support/bulk_sender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace wendrift::test {

namespace {

constexpr std::size_t packetSize = 14;
constexpr unsigned char packetMarker = 0x10;
constexpr unsigned char fileCompleteStatus = 1;

// Highest byte first: 258 becomes 00 00 01 02.
void appendU32(std::string &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

void appendI64(std::string &out, std::int64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(char((std::uint64_t(value) >> shift) & 0xff));
}

std::string fileName(const BulkRequest &request, long index) {
    if (request.sameName)
        return "x";
    char name[32];
    // Six digits keep names at 15 characters up to 999999 files, so each file takes 4 + 15 + 8 =
    // 27 header bytes. With the 13 bytes in front, the default 100000 files make 2700013.
    std::snprintf(name, sizeof name, "file-%06ld.bin", index + 1);
    return name;
}

bool sendAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed connection
        // into an error return, where SIGPIPE would end the process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= std::size_t(sent);
    }
    return true;
}

} // namespace

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lengths and sizes big-endian.
std::string bulkHeader(const BulkRequest &request) {
    const std::string sender = "Bench";
    std::string header;
    appendU32(header, std::uint32_t(sender.size()));
    header += sender;
    appendU32(header, std::uint32_t(request.files));
    for (long i = 0; i < request.files; ++i) {
        const std::string name = fileName(request, i);
        appendU32(header, std::uint32_t(name.size()));
        header += name;
        appendI64(header, request.fileSize);
    }
    return header;
}

// Members are initialised in the order of their declaration and m_thread comes last, so run()
// finds the header and the atomics constructed.
BulkSender::BulkSender(BulkRequest request, quint16 port)
    : m_request(request), m_header(bulkHeader(request)), m_thread([this, port] { run(port); }) {}

BulkSender::~BulkSender() {
    m_thread.join();
}

// Counts the confirmations among the receiver's packets; leaves an incomplete packet in
// `pending` for the next read.
void BulkSender::countConfirmations(std::string &pending) {
    std::size_t offset = 0;
    // With 30 bytes pending, two packets are looked at and the last 2 bytes stay for the next
    // read.
    for (; pending.size() - offset >= packetSize; offset += packetSize) {
        const auto *packet = reinterpret_cast<const unsigned char *>(pending.data() + offset);
        if (packet[0] != packetMarker || packet[packetSize - 1] != fileCompleteStatus)
            continue;
        if (m_confirmed++ == 0)
            m_firstConfirmedNs = steadyNowNs() - m_connectedAtNs;
    }
    pending.erase(0, offset);
}

void BulkSender::run(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "bulk sender: cannot connect: %s\n", std::strerror(errno));
        // Ends the whole process, not just this thread.
        std::exit(2);
    }
    m_connectedAtNs = steadyNowNs();

    unsigned char decision = 0;
    if (sendAll(fd, m_header.data(), m_header.size()) &&
        ::recv(fd, &decision, 1, MSG_WAITALL) == 1 && decision == 1) {
        const std::vector<char> block(1024 * 1024, 'w');
        // One total is enough: all content is the same byte, so sends need not stop at file
        // boundaries.
        long long unsent = m_request.fileSize * m_request.files;
        std::string pending;
        std::vector<char> buffer(64 * 1024);
        while (true) {
            // POLLOUT is asked for only while data is left; otherwise a writable socket would wake
            // the poll at once, again and again. There is no timeout, so the loop lasts until the
            // connection ends or fails.
            pollfd ready{fd, short(POLLIN | (unsent > 0 ? POLLOUT : 0)), 0};
            if (::poll(&ready, 1, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (ready.revents & POLLOUT) {
                // Must not block on a full send buffer, because this same thread also has to read
                // the receiver's packets.
                const ssize_t sent =
                    ::send(fd, block.data(), std::size_t(std::min<long long>(unsent, block.size())),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0)
                    unsent -= sent;
                else if (errno != EAGAIN && errno != EINTR)
                    unsent = 0; // the receiver is gone; what it said before still counts
            }
            // A hangup or error also goes through recv, so that packets still buffered are counted
            // before the loop ends.
            if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (received > 0) {
                    pending.append(buffer.data(), std::size_t(received));
                    countConfirmations(pending);
                } else if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
                    break;
                }
            }
        }
    }
    ::close(fd);
    m_done = true;
}

} // namespace wendrift::test
