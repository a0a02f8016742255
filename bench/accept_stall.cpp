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
#include "support/bulk_sender.h"
#include "support/folders_in.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

using namespace wendrift;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto stallGoal = 100ms;

struct Options {
    test::BulkRequest request;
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
            options.request.sameName = true;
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
            options.request.files = long(number);
        else if (arg == "--file-size" && isNumber)
            options.request.fileSize = number;
        else if (arg == "--timeout" && isNumber && number >= 1)
            options.timeoutSeconds = long(number);
        else
            usage("unknown argument or value out of range (--files takes 1 to 100000)");
    }
    return options;
}

// What the event loop and the watchdog found out; read by whoever prints the figures.
struct Figures {
    std::atomic<std::int64_t> raisedAfterNs{-1}; // since the connection
    std::atomic<std::int64_t> lastStampNs{0};
    std::atomic<std::int64_t> longestStallNs{0};
    std::atomic<std::int64_t> longestStallFromNs{0}; // since the connection
    std::atomic<bool> ended{false};
};

long filesIn(const std::filesystem::path &folder) {
    std::error_code error;
    long count = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

void printFigures(const Options &options, const test::BulkSender &sender, const Figures &figures,
                  const std::filesystem::path &saveFolder, bool finished) {
    const double elapsed = double(test::steadyNowNs() - sender.connectedAtNs()) / 1e9;
    const std::int64_t raised = figures.raisedAfterNs;
    const std::int64_t firstConfirmed = sender.firstConfirmedNs();
    const double stallMs = double(figures.longestStallNs) / 1e6;
    const auto label = [](const char *text) { std::printf("%-26s", text); };
    if (!finished)
        std::printf("not finished after %ld s\n", options.timeoutSeconds);
    label("files:");
    std::printf("%ld%s, %lld B each\n", options.request.files,
                options.request.sameName ? " all named \"x\"" : "", options.request.fileSize);
    label("header bytes:");
    std::printf("%zu\n", sender.headerBytes());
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
    std::printf("%ld\n", sender.confirmed());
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
    std::optional<test::BulkSender> sender;
    QObject::connect(&transfers, &FileTransferService::incomingRequest, &transfers,
                     [&](const IncomingRequestPtr &raised) {
                         figures.raisedAfterNs = test::steadyNowNs() - sender->connectedAtNs();
                         request = raised;
                         raised->accept();
                     });

    // Stamps the time on every turn of the loop it gets, and ends the run once the sender
    // has seen the connection close and the request (if any) has settled.
    QTimer stamp;
    stamp.setTimerType(Qt::PreciseTimer);
    stamp.setInterval(1);
    QObject::connect(&stamp, &QTimer::timeout, &stamp, [&] {
        figures.lastStampNs = test::steadyNowNs();
        if (sender->done() && (!request || request->isFinished()) && !figures.ended) {
            figures.ended = true;
            QCoreApplication::quit();
        }
    });
    figures.lastStampNs = test::steadyNowNs();
    sender.emplace(options.request, transfers.serverPort());
    stamp.start();

    std::thread watchdog([&] {
        const auto deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds);
        while (!figures.ended) {
            std::this_thread::sleep_for(1ms);
            const std::int64_t connectedAt = sender->connectedAtNs();
            if (connectedAt == 0)
                continue;
            const std::int64_t from = std::max(figures.lastStampNs.load(), connectedAt);
            const std::int64_t gap = test::steadyNowNs() - from;
            if (gap > figures.longestStallNs) {
                figures.longestStallNs = gap;
                figures.longestStallFromNs = from - connectedAt;
            }
            if (Clock::now() > deadline) {
                // The loop may never come back: report from here and leave at once; the
                // files stay until the next run.
                printFigures(options, *sender, figures, saveFolder, false);
                std::_Exit(1);
            }
        }
    });

    QCoreApplication::exec();
    watchdog.join();
    printFigures(options, *sender, figures, saveFolder, true);
    sender.reset();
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
