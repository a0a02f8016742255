// How the app's screens keep drawing with many records: the real app in a window, asked for
// a frame every 16 ms (as a display at 60 Hz asks), over a preference file whose history
// holds FILES finished records (as another process on the same preference file may have
// left it), while it
//   1. opens the history;
//   2. scrolls it: a jump to each fifth of the list, as the scroll bar's handle moves, each
//      followed by a second of steady scrolling, as a wheel or a flick does;
//   3. takes a request of FILES one-byte files from a sender on a plain socket in a thread of
//      its own: the accept dialog, "Accept" clicked, the receive screen to "Transfer
//      Complete".
// For each part it prints how long it took, the frames drawn and the longest time between
// two frames, and when that began (goal: under 100 ms). Exits 0 when every part met it, 1
// when one did not or did not run to its end, 2 on a wrong use.
//
//   wendrift-bench-screens SAVE_DIR [FILES]
#include "app.h"
#include "config/preference_keys.h"
#include "controllers/home_controller.h"
#include "controllers/receive_controller.h"
#include "controllers/startup_controller.h"
#include "platform/json_preference_store.h"
#include "platform/system_standard_folders.h"
#include "settings/settings_service.h"
#include "support/bulk_sender.h"
#include "support/loopback.h"
#include "support/no_network.h"
#include "transfer/transfer_history.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace wendrift;
using namespace wendrift::test;
using namespace std::chrono_literals;

namespace {

constexpr auto frameGoal = 100ms;
constexpr auto frameRequestInterval = 16ms;
constexpr auto receivePatience = 300s;

// The longest time between two frames of the window since `begin`. The window is asked for
// a frame every 16 ms, so that a gap longer than that is time the app could not draw.
class FrameClock : public QObject {
public:
    explicit FrameClock(QQuickWindow &window) {
        // Swapped on the render thread when the window renders in a thread of its own.
        connect(
            &window, &QQuickWindow::frameSwapped, this, [this] { frame(); }, Qt::DirectConnection);
        m_ask.setTimerType(Qt::PreciseTimer);
        m_ask.setInterval(frameRequestInterval);
        connect(&m_ask, &QTimer::timeout, &window, &QQuickWindow::update);
        m_ask.start();
    }

    void begin() {
        m_frames = 0;
        m_longestNs = 0;
        m_beganNs = steadyNowNs();
        m_lastNs = m_beganNs.load();
        m_longestFromNs = m_beganNs.load();
    }

    // Seconds since `begin`.
    double elapsed() const { return double(steadyNowNs() - m_beganNs) / 1e9; }

    // Prints the part's figures; true when its longest frame met the goal.
    bool report(const char *part) {
        const std::int64_t now = steadyNowNs();
        // A stall that lasts until now counts too.
        const bool stalledNow = now - m_lastNs > m_longestNs;
        const std::int64_t longest = stalledNow ? now - m_lastNs : m_longestNs.load();
        const std::int64_t longestFrom = (stalledNow ? m_lastNs.load() : m_longestFromNs.load());
        const double longestMs = double(longest) / 1e6;
        const bool met = longestMs < double(frameGoal.count());
        std::printf("%-34s %7.2f s  %6ld frames  longest frame %7.1f ms from %6.2f s  (goal < "
                    "%lld ms: %s)\n",
                    part, double(now - m_beganNs) / 1e9, m_frames.load(), longestMs,
                    double(longestFrom - m_beganNs) / 1e9, (long long)frameGoal.count(),
                    met ? "PASS" : "FAIL");
        std::fflush(stdout);
        return met;
    }

private:
    void frame() {
        const std::int64_t now = steadyNowNs();
        if (now - m_lastNs > m_longestNs) {
            m_longestNs = now - m_lastNs;
            m_longestFromNs = m_lastNs.load();
        }
        m_lastNs = now;
        ++m_frames;
    }

    QTimer m_ask;
    std::atomic<std::int64_t> m_beganNs{0};
    std::atomic<std::int64_t> m_lastNs{0};
    std::atomic<std::int64_t> m_longestNs{0};
    std::atomic<std::int64_t> m_longestFromNs{0};
    std::atomic<long> m_frames{0};
};

// Waits, looking every 10 ms, until the condition holds; false when it did not within the
// given time (on the clock: a loop that stalls uses it up too).
QCoro::Task<bool> until(std::function<bool()> holds, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    while (!holds()) {
        if (deadline.hasExpired())
            co_return false;
        co_await QCoro::sleepFor(10ms);
    }
    co_return true;
}

// The object of that name below the view's root (of the type, when given), if there is one.
template<typename T = QObject> T *named(QQuickView &view, const QString &name) {
    QQuickItem *root = view.rootObject();
    return root ? root->findChild<T *>(name) : nullptr;
}

// The named control, clicked; false when it is not there.
QCoro::Task<bool> click(QQuickView &view, const QString &name) {
    QObject *button = nullptr;
    co_await until([&] { return (button = named(view, name)) != nullptr; }, 10s);
    co_return button &&QMetaObject::invokeMethod(button, "clicked");
}

// Leaves at once: the sender may still wait for an answer that will not come.
[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "wendrift-bench-screens: %s\n", what);
    std::fflush(stdout);
    std::_Exit(1);
}

QCoro::Task<int> scrollThenReceive(QQuickView &view, quint16 port, long files) {
    HomeController *home = nullptr;
    co_await until([&] { return (home = view.rootObject()->findChild<HomeController *>()); }, 30s);
    if (!home)
        fail("the home screen did not show");
    co_await until([&] { return !view.rootObject()->findChild<StartupController *>(); }, 30s);
    co_await QCoro::sleepFor(500ms);
    FrameClock clock(view);
    bool allMet = true;

    // 1. The settings, then the history.
    if (!co_await click(view, QStringLiteral("settingsButton")))
        fail("no settings button");
    co_await until([&] { return named(view, QStringLiteral("settingsScreen")) != nullptr; }, 10s);
    co_await QCoro::sleepFor(500ms);
    clock.begin();
    if (!co_await click(view, QStringLiteral("historyButton")))
        fail("no history button");
    QQuickItem *list = nullptr;
    co_await until(
        [&] {
            list = named<QQuickItem>(view, QStringLiteral("historyList"));
            return list && list->property("count").toInt() >= files;
        },
        30s);
    if (!list)
        fail("the history did not open");
    // Until the screen has slid in.
    co_await QCoro::sleepFor(500ms);
    const int rows = list->property("count").toInt();
    allMet &= clock.report(qPrintable(QStringLiteral("open the history (%1 rows):").arg(rows)));

    // 2. Jumps to each fifth of the list, each followed by a second of steady scrolling
    // (2,400 pixels a second, as a quick turn of the wheel), upwards from the last jump.
    clock.begin();
    for (int fifth = 0; fifth <= 5; ++fifth) {
        const int row = std::min(rows - 1, rows * fifth / 5);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row),
                                  Q_ARG(int, 1 /* ListView.Beginning */));
        const double step = fifth == 5 ? -40 : 40;
        for (auto scrolled = 0ms; scrolled < 1s; scrolled += frameRequestInterval) {
            co_await QCoro::sleepFor(frameRequestInterval);
            list->setProperty("contentY", list->property("contentY").toDouble() + step);
        }
    }
    allMet &= clock.report("scroll the history:");

    // Back to the home screen, whose Receive tab takes requests.
    for (const QString &screen :
         {QStringLiteral("historyScreen"), QStringLiteral("settingsScreen")}) {
        QQuickItem *shown = named<QQuickItem>(view, screen);
        QObject *back = shown ? shown->findChild<QObject *>(QStringLiteral("backButton")) : nullptr;
        if (!back || !QMetaObject::invokeMethod(back, "clicked"))
            fail("no way back to the home screen");
        co_await until([&] { return !named(view, screen); }, 10s);
    }
    co_await QCoro::sleepFor(500ms);

    // 3. The request, the dialog, the receive screen to its end.
    clock.begin();
    BulkSender sender(BulkRequest{.files = files}, port);
    if (!co_await until([&] { return home->acceptDialog() != nullptr; }, receivePatience))
        fail("no accept dialog");
    const double asked = clock.elapsed();
    if (!co_await click(view, QStringLiteral("acceptButton")))
        fail("no accept button to click");
    ReceiveController *receive = nullptr;
    co_await until(
        [&] {
            auto *screen = named<QQuickItem>(view, QStringLiteral("receiveScreen"));
            receive = screen ? screen->findChild<ReceiveController *>() : nullptr;
            return receive != nullptr;
        },
        receivePatience);
    if (!receive)
        fail("the receive screen did not open");
    std::printf("  asked after %.2f s, the receive screen shown after %.2f s\n", asked,
                clock.elapsed());
    const bool ended = co_await until(
        [&] { return receive->phase() != ReceiveController::Receiving; }, receivePatience);
    allMet &= clock.report(qPrintable(
        QStringLiteral("receive %1 files%2:").arg(files).arg(ended ? "" : " (not ended)")));
    if (receive->phase() != ReceiveController::Complete)
        fail(ended ? "the receive did not complete" : "the receive did not end in time");
    co_await until([&] { return sender.done(); }, 30s);
    co_return allMet ? 0 : 1;
}

// The history's texts of that many finished records, newest first, as the app and the CLI
// store them: sent and received, mostly completed, some failed or cancelled.
QStringList storedHistory(int count) {
    const QDateTime newest = QDateTime::currentDateTime();
    QList<TransferItemPtr> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        const TransferStatus status = i % 50 == 7   ? TransferStatus::failed
                                      : i % 50 == 9 ? TransferStatus::cancelled
                                                    : TransferStatus::completed;
        const bool receiving = i % 3 != 0;
        records.append(std::make_shared<TransferItem>(TransferItem::Fields{
            .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .fileName = QStringLiteral("photo-%1.jpg").arg(count - i, 6, 10, QLatin1Char('0')),
            .fileSize = 2'400'000 + i % 1000,
            .direction = receiving ? TransferDirection::receiving : TransferDirection::sending,
            .peerName = receiving ? QStringLiteral("Maya's Laptop") : QStringLiteral("Studio PC"),
            .peerIp = QStringLiteral("192.168.1.20"),
            .status = status,
            .errorMessage =
                status == TransferStatus::failed
                    ? std::optional(QStringLiteral("Transfer failed. Please try again."))
                    : std::nullopt,
            .startTime = newest.addSecs(-i),
        }));
    }
    return history::encode(records, count);
}

QCoro::Task<> runAndQuit(QQuickView &view, quint16 port, long files, int &exitCode) {
    exitCode = co_await scrollThenReceive(view, port, files);
    QCoreApplication::exit();
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool filesOk = arguments.size() == 2;
    const long files = arguments.size() == 3 ? arguments[2].toLong(&filesOk) : 100000;
    if (!filesOk || files < 1 || files > 100000) {
        std::fputs("usage: wendrift-bench-screens SAVE_DIR [FILES, 1 to 100000]\n", stderr);
        return 2;
    }
    const QString saveDir = QDir(arguments[1]).absolutePath();

    QTemporaryDir configDir;
    auto preferences = std::make_shared<JsonPreferenceStore>(
        configDir.filePath(QStringLiteral("preferences.json")));
    preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
    preferences->setText(PreferenceKeys::savePath, saveDir);
    preferences->setTextList(PreferenceKeys::transferHistory, storedHistory(int(files)));
    Config config;
    config.ports.transfer = freeTcpPort();
    config.ports.discovery = freeUdpPort();

    int exitCode = 1;
    App app(PlatformServices{.preferences = preferences,
                             .networkInfo = std::make_shared<NoNetwork>(),
                             .standardFolders = std::make_shared<SystemStandardFolders>()},
            config);
    QQuickView view(&app.engine(), nullptr);
    view.resize(420, 820);
    app.start(view);
    view.show();
    runAndQuit(view, config.ports.transfer, files, exitCode);
    QGuiApplication::exec();
    QCoro::waitFor(app.shutdown());
    return exitCode;
}
