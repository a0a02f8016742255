// Floods a discovery port with valid beacons, each from a device never heard before: a
// random identifier, the name "Flood-<n>", this machine's address and a receiving transfer
// port. Beacons go out at a steady rate, a small batch every millisecond, for the given
// time or until SIGTERM or SIGINT; at the end it prints how many were sent and the rate
// reached. Discovery only takes beacons whose source shares one of its /24 networks, so
// the default target is this machine's own LAN address.
//
//   wendrift-bench-beacon-flood [--rate 10000] [--seconds 10] [--to ADDRESS[:PORT]]
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

struct Options {
    double rate = 10000;
    double seconds = 10;
    std::string address; // empty: this machine's LAN address
    unsigned short port = 45678;
};

// Prints the usage, after the problem when there is one, and exits.
[[noreturn]] void usage(const char *problem) {
    if (problem)
        std::fprintf(stderr, "wendrift-bench-beacon-flood: %s\n", problem);
    std::fprintf(problem ? stderr : stdout,
                 "usage: wendrift-bench-beacon-flood [--rate PER_SECOND] [--seconds S]\n"
                 "                                   [--to ADDRESS[:PORT]]\n");
    std::exit(problem ? 2 : 0);
}

Options parseOptions(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help")
            usage(nullptr);
        if (i + 1 >= argc)
            usage("an option without its value, or an unknown argument");
        const std::string value = argv[i + 1];
        char *end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        const bool positive = !value.empty() && !*end && number > 0;
        if (arg == "--rate" && positive)
            options.rate = number;
        else if (arg == "--seconds" && positive)
            options.seconds = number;
        else if (arg == "--to") {
            const auto colon = value.find(':');
            options.address = value.substr(0, colon);
            if (colon != std::string::npos) {
                const long port = std::strtol(value.c_str() + colon + 1, &end, 10);
                if (*end || port < 1 || port > 65535)
                    usage("--to takes ADDRESS or ADDRESS:PORT");
                options.port = static_cast<unsigned short>(port);
            }
        } else
            usage("unknown argument or value out of range");
    }
    return options;
}

// The IPv4 address of the first interface that is up and not loopback.
std::string lanAddress() {
    ifaddrs *interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return {};
    std::string found;
    for (const ifaddrs *entry = interfaces; entry && found.empty(); entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN];
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            found = text;
    }
    ::freeifaddrs(interfaces);
    return found;
}

} // namespace

int main(int argc, char **argv) {
    Options options = parseOptions(argc, argv);
    if (options.address.empty())
        options.address = lanAddress();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(options.port);
    if (::inet_pton(AF_INET, options.address.c_str(), &target.sin_addr) != 1)
        usage("no IPv4 address to send to (give --to ADDRESS)");
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        std::perror("wendrift-bench-beacon-flood: socket");
        return 1;
    }

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    std::mt19937_64 random(std::random_device{}());
    const std::string tail = "\",\"ip\":\"" + options.address +
                             "\",\"port\":45679,\"recv\":true,\"platform\":\"linux\"}";
    long long sent = 0;
    long long failed = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(options.seconds);
    for (auto tick = start; tick < end && !stopRequested; tick += std::chrono::milliseconds(1)) {
        const double elapsed = std::chrono::duration<double>(tick - start).count();
        const auto due = static_cast<long long>(elapsed * options.rate);
        while (sent + failed < due) {
            char id[17];
            std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(random()));
            const std::string beacon = "WENDRIFT:{\"id\":\"" + std::string(id) +
                                       "\",\"name\":\"Flood-" + std::to_string(sent + failed + 1) +
                                       tail;
            if (::sendto(fd, beacon.data(), beacon.size(), 0,
                         reinterpret_cast<const sockaddr *>(&target),
                         sizeof target) == ssize_t(beacon.size()))
                ++sent;
            else
                ++failed;
        }
        std::this_thread::sleep_until(tick + std::chrono::milliseconds(1));
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("sent %lld beacons to %s:%u in %.1f s (%.0f/s), %lld failed\n", sent,
                options.address.c_str(), unsigned(options.port), took, double(sent) / took, failed);
    ::close(fd);
    return 0;
}
