// How long one request of many small files holds up the receiver's event loop. A receiver
// that accepts every request at once runs in this process on a loopback port; a plain
// blocking socket in a thread of its own sends one request (the header, then after the
// decision every file's data) and reads the receiver's packets until it closes. A 1 ms
// timer on the event loop stamps the time, and a watchdog thread keeps the longest gap
// between stamps from the connection to the end of the receive, so a loop that never
// comes back is measured too. Prints the header size, when the request was raised and the
// first file confirmed, the total time, the files confirmed and on disk, and the longest
// stall (and when it began) against its goal (under 100 ms). After --timeout seconds it
// prints what it has and exits 1.
//
//   wendrift-bench-accept [--files 100000] [--file-size 1] [--same-name]
//                         [--dir /tmp/wendrift-bench] [--timeout 180]
#include "config/config.h"
#include "core_services.h"
#include "platform/json_preference_store.h"
#include "support/folders_in.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace wendrift;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto stallGoal = 100ms;
constexpr std::size_t packetSize = 14;
constexpr unsigned char packetMarker = 0x10;
constexpr unsigned char fileCompleteStatus = 1;

struct Options {
    long files = 100000;
    long long fileSize = 1;
    bool sameName = false;
    std::filesystem::path dir = "/tmp/wendrift-bench";
    long timeoutSeconds = 180;
};

// Prints the usage, after the problem when there is one, and exits.
[[noreturn]] void usage(const char *problem) {
    if (problem)
        std::fprintf(stderr, "wendrift-bench-accept: %s\n", problem);
    std::fprintf(problem ? stderr : stdout,
                 "usage: wendrift-bench-accept [--files N] [--file-size BYTES] [--same-name]\n"
                 "                             [--dir DIR] [--timeout SECONDS]\n");
    std::exit(problem ? 2 : 0);
}

Options parseOptions(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help")
            usage(nullptr);
        if (arg == "--same-name") {
            options.sameName = true;
            continue;
        }
        if (i + 1 >= argc)
            usage("an option without its value, or an unknown argument");
        const char *value = argv[++i];
        char *end = nullptr;
        const long long number = std::strtoll(value, &end, 10);
        const bool isNumber = *value && !*end && number >= 0;
        if (arg == "--dir")
            options.dir = value;
        else if (arg == "--files" && isNumber && number >= 1 && number <= 100000)
            options.files = long(number);
        else if (arg == "--file-size" && isNumber)
            options.fileSize = number;
        else if (arg == "--timeout" && isNumber && number >= 1)
            options.timeoutSeconds = long(number);
        else
            usage("unknown argument or value out of range (--files takes 1 to 100000)");
    }
    return options;
}

void appendU32(std::string &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

void appendI64(std::string &out, std::int64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(char((std::uint64_t(value) >> shift) & 0xff));
}

std::string fileName(const Options &options, long index) {
    if (options.sameName)
        return "x";
    char name[32];
    std::snprintf(name, sizeof name, "file-%06ld.bin", index + 1);
    return name;
}

// Sender name, file count, then each file's name and size; lengths and sizes big-endian.
std::string transferHeader(const Options &options) {
    const std::string sender = "Bench";
    std::string header;
    appendU32(header, std::uint32_t(sender.size()));
    header += sender;
    appendU32(header, std::uint32_t(options.files));
    for (long i = 0; i < options.files; ++i) {
        const std::string name = fileName(options, i);
        appendU32(header, std::uint32_t(name.size()));
        header += name;
        appendI64(header, options.fileSize);
    }
    return header;
}

// What the threads found out; read by whoever prints the figures.
struct Figures {
    std::atomic<std::int64_t> connectedAtNs{0};
    std::atomic<std::int64_t> raisedAfterNs{-1};
    std::atomic<long> confirmed{0};
    std::atomic<std::int64_t> firstConfirmedNs{-1}; // since the connection
    std::atomic<bool> senderDone{false};
    std::atomic<std::int64_t> lastStampNs{0};
    std::atomic<std::int64_t> longestStallNs{0};
    std::atomic<std::int64_t> longestStallFromNs{0}; // since the connection
    std::atomic<bool> ended{false};
};

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Nanoseconds since the connection was made.
std::int64_t sinceConnected(const Figures &figures) {
    return nowNs() - figures.connectedAtNs;
}

bool sendAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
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

// Counts the confirmations among the receiver's packets; leaves an incomplete packet in
// `pending` for the next read.
void countConfirmations(std::string &pending, Figures &figures) {
    std::size_t offset = 0;
    for (; pending.size() - offset >= packetSize; offset += packetSize) {
        const auto *packet = reinterpret_cast<const unsigned char *>(pending.data() + offset);
        if (packet[0] != packetMarker || packet[packetSize - 1] != fileCompleteStatus)
            continue;
        if (figures.confirmed++ == 0)
            figures.firstConfirmedNs = sinceConnected(figures);
    }
    pending.erase(0, offset);
}

// The sending peer: the header, the decision byte, then every file's data while it reads
// the receiver's packets, as a sender does, until the receiver closes the connection.
void sendRequest(const Options &options, const std::string &header, quint16 port,
                 Figures &figures) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "wendrift-bench-accept: cannot connect: %s\n", std::strerror(errno));
        std::exit(2);
    }
    figures.connectedAtNs = nowNs();

    unsigned char decision = 0;
    if (sendAll(fd, header.data(), header.size()) && ::recv(fd, &decision, 1, MSG_WAITALL) == 1 &&
        decision == 1) {
        const std::vector<char> block(1024 * 1024, 'w');
        long long unsent = options.fileSize * options.files;
        std::string pending;
        std::vector<char> buffer(64 * 1024);
        while (true) {
            pollfd ready{fd, short(POLLIN | (unsent > 0 ? POLLOUT : 0)), 0};
            if (::poll(&ready, 1, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (ready.revents & POLLOUT) {
                const ssize_t sent =
                    ::send(fd, block.data(), std::size_t(std::min<long long>(unsent, block.size())),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0)
                    unsent -= sent;
                else if (errno != EAGAIN && errno != EINTR)
                    unsent = 0; // the receiver is gone; what it said before still counts
            }
            if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (received > 0) {
                    pending.append(buffer.data(), std::size_t(received));
                    countConfirmations(pending, figures);
                } else if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
                    break;
                }
            }
        }
    }
    ::close(fd);
    figures.senderDone = true;
}

long filesIn(const std::filesystem::path &folder) {
    std::error_code error;
    long count = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

void printFigures(const Options &options, std::size_t headerBytes, const Figures &figures,
                  const std::filesystem::path &saveFolder, bool finished) {
    const double elapsed = double(sinceConnected(figures)) / 1e9;
    const std::int64_t raised = figures.raisedAfterNs;
    const std::int64_t firstConfirmed = figures.firstConfirmedNs;
    const double stallMs = double(figures.longestStallNs) / 1e6;
    const auto label = [](const char *text) { std::printf("%-26s", text); };
    if (!finished)
        std::printf("not finished after %ld s\n", options.timeoutSeconds);
    label("files:");
    std::printf("%ld%s, %lld B each\n", options.files, options.sameName ? " all named \"x\"" : "",
                options.fileSize);
    label("header bytes:");
    std::printf("%zu\n", headerBytes);
    label("request raised after:");
    if (raised >= 0)
        std::printf("%.3f s\n", double(raised) / 1e9);
    else
        std::printf("not raised\n");
    label("first file confirmed:");
    if (firstConfirmed >= 0)
        std::printf("%.3f s\n", double(firstConfirmed) / 1e9);
    else
        std::printf("none\n");
    label("total time:");
    std::printf("%.3f s%s\n", elapsed, finished ? "" : " (so far)");
    label("files confirmed:");
    std::printf("%ld\n", figures.confirmed.load());
    label("files on disk:");
    std::printf("%ld\n", filesIn(saveFolder));
    label("longest event-loop stall:");
    std::printf("%.1f ms from %.3f s (goal < %lld ms: %s)\n", stallMs,
                double(figures.longestStallFromNs) / 1e9, (long long)stallGoal.count(),
                finished && stallMs < double(stallGoal.count()) ? "PASS" : "FAIL");
    std::fflush(stdout);
}

// Runs one request through a receiver in this process and prints the figures; exits 1
// from the watchdog when the receive has not ended in time.
void measure(const Options &options, const std::filesystem::path &work) {
    const std::filesystem::path saveFolder = work / "received";
    const QString root = QString::fromStdString(work.string());

    Config config;
    config.ports.transfer = 0;
    JsonPreferenceStore store(root + QStringLiteral("/preferences.json"));
    test::FoldersIn folders(root);
    CoreServices core(store, folders, &NetworkState::empty, config);
    core.settings().setSavePath(QString::fromStdString(saveFolder.string()));
    FileTransferService &transfers = core.transfers();
    QCoro::waitFor(transfers.initialize(makeSelfDevice(
        QStringLiteral("bench"), QStringLiteral("Bench"), QStringLiteral("127.0.0.1"), 0)));

    Figures figures;
    IncomingRequestPtr request;
    QObject::connect(&transfers, &FileTransferService::incomingRequest, &transfers,
                     [&](const IncomingRequestPtr &raised) {
                         figures.raisedAfterNs = sinceConnected(figures);
                         request = raised;
                         raised->accept();
                     });

    // Stamps the time on every turn of the loop it gets, and ends the run once the sender
    // has seen the connection close and the request (if any) has settled.
    QTimer stamp;
    stamp.setTimerType(Qt::PreciseTimer);
    stamp.setInterval(1);
    QObject::connect(&stamp, &QTimer::timeout, &stamp, [&] {
        figures.lastStampNs = nowNs();
        if (figures.senderDone && (!request || request->isFinished()) && !figures.ended) {
            figures.ended = true;
            QCoreApplication::quit();
        }
    });
    figures.lastStampNs = nowNs();
    stamp.start();

    const std::string header = transferHeader(options);
    std::thread sender(sendRequest, std::cref(options), std::cref(header), transfers.serverPort(),
                       std::ref(figures));

    std::thread watchdog([&] {
        const auto deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds);
        while (!figures.ended) {
            std::this_thread::sleep_for(1ms);
            if (figures.connectedAtNs == 0)
                continue;
            const std::int64_t from =
                std::max(figures.lastStampNs.load(), figures.connectedAtNs.load());
            const std::int64_t gap = nowNs() - from;
            if (gap > figures.longestStallNs) {
                figures.longestStallNs = gap;
                figures.longestStallFromNs = from - figures.connectedAtNs;
            }
            if (Clock::now() > deadline) {
                // The loop may never come back: report from here and leave at once; the
                // files stay until the next run.
                printFigures(options, header.size(), figures, saveFolder, false);
                std::_Exit(1);
            }
        }
    });

    QCoreApplication::exec();
    watchdog.join();
    sender.join();
    printFigures(options, header.size(), figures, saveFolder, true);
}

} // namespace

int main(int argc, char **argv) {
    const Options options = parseOptions(argc, argv);
    QCoreApplication application(argc, argv);
    // Emptied before each run as well: a run that timed out leaves its files behind.
    const std::filesystem::path work = options.dir / "accept";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    measure(options, work);
    std::filesystem::remove_all(work);
    return 0;
}
