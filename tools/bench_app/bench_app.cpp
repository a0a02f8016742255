// Hosts the app as a person runs it, to measure what receiving costs it: the app starts on
// its home screen over a throw-away preference file that saves into SAVE_DIR, and listens
// for transfers on PORT (no discovery on the LAN). Once the home screen has settled it says
// "ready" on stderr, takes the idle resident memory and restarts the kernel's peak counter;
// the first request is accepted through the dialog's button and followed on the receive
// screen to its end. Prints "idle_rss_kib peak_rss_kib" and exits 0 when every file arrived,
// 1 when the transfer was interrupted, 2 when the app did not get that far.
//
//   wendrift-bench-app PORT SAVE_DIR
#include "app.h"
#include "controllers/home_controller.h"
#include "controllers/receive_controller.h"
#include "controllers/startup_controller.h"
#include "platform/json_preference_store.h"
#include "platform/system_standard_folders.h"
#include "settings/settings_service.h"
#include "support/logging.h"
#include "support/loopback.h"
#include "support/no_network.h"
#include "support/wakeup.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <optional>

using namespace wendrift;
using namespace wendrift::test;
using namespace std::chrono_literals;

namespace {

// A "VmRSS:" or "VmHWM:" figure of this process, in KiB.
qint64 statusKib(const QByteArray &field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// From now on VmHWM is the peak since this call.
bool resetPeakRss() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The first object of the type (and name, when given) below the view's root, waited for
// at most the given time.
template<typename T>
QCoro::Task<T *> found(QQuickView &view, std::chrono::milliseconds patience,
                       const QString &name = {}) {
    for (auto waited = 0ms; waited <= patience; waited += 50ms) {
        if (QQuickItem *root = view.rootObject()) {
            if (T *object = root->findChild<T *>(name))
                co_return object;
        }
        co_await QCoro::sleepFor(50ms);
    }
    co_return nullptr;
}

int fail(const char *what) {
    std::fprintf(stderr, "wendrift-bench-app: %s\n", what);
    return 2;
}

QCoro::Task<int> receiveOnce(QQuickView &view) {
    HomeController *home = co_await found<HomeController>(view, 30s);
    if (!home)
        co_return fail("the home screen did not show");
    // The splash goes once the home screen has faded in over it.
    while (view.rootObject()->findChild<StartupController *>())
        co_await QCoro::sleepFor(50ms);
    co_await QCoro::sleepFor(500ms);
    const qint64 idleKib = statusKib("VmRSS:");
    if (idleKib < 0 || !resetPeakRss())
        co_return fail("cannot read or reset this process's memory figures");
    std::fputs("ready\n", stderr);

    if (!home->acceptDialog())
        co_await nextEmission(home, &HomeController::acceptDialogChanged);
    if (!home->acceptDialog())
        co_return fail("the accept dialog went away unanswered");
    QObject *acceptButton = co_await found<QObject>(view, 5s, QStringLiteral("acceptButton"));
    if (!acceptButton || !QMetaObject::invokeMethod(acceptButton, "clicked"))
        co_return fail("no accept button to click");

    QQuickItem *screen = co_await found<QQuickItem>(view, 10s, QStringLiteral("receiveScreen"));
    ReceiveController *receive = screen ? screen->findChild<ReceiveController *>() : nullptr;
    if (!receive)
        co_return fail("the receive screen did not open");
    while (receive->phase() == ReceiveController::Receiving)
        co_await nextEmission(receive, &ReceiveController::changed);

    std::printf("%lld %lld\n", (long long)idleKib, (long long)statusKib("VmHWM:"));
    // At once: the benchmark takes this line as the end of the transfer.
    std::fflush(stdout);
    co_return receive->phase() == ReceiveController::Complete ? 0 : 1;
}

QCoro::Task<> receiveOnceAndQuit(QQuickView &view, int &exitCode) {
    exitCode = co_await receiveOnce(view);
    QCoreApplication::exit();
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication application(argc, argv);
    printLogLinesAsWritten();
    const QStringList arguments = application.arguments();
    bool portOk = false;
    const quint16 port = arguments.size() == 3 ? arguments[1].toUShort(&portOk) : 0;
    if (!portOk || port == 0) {
        std::fputs("usage: wendrift-bench-app PORT SAVE_DIR\n", stderr);
        return 2;
    }
    const QString saveDir = QDir(arguments[2]).absolutePath();

    QTemporaryDir configDir;
    auto preferences = std::make_shared<JsonPreferenceStore>(
        configDir.filePath(QStringLiteral("preferences.json")));
    preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
    preferences->setText(PreferenceKeys::savePath, saveDir);
    Config config;
    config.ports.transfer = port;
    config.ports.discovery = freeUdpPort();

    int exitCode = 2;
    App app(PlatformServices{.preferences = preferences,
                             .networkInfo = std::make_shared<NoNetwork>(),
                             .standardFolders = std::make_shared<SystemStandardFolders>()},
            config);
    QQuickView view(&app.engine(), nullptr);
    view.resize(420, 820);
    app.start(view);
    view.show();
    receiveOnceAndQuit(view, exitCode);
    QGuiApplication::exec();
    // The receive ends through its own clean-up while everything still stands.
    QCoro::waitFor(app.shutdown());
    return exitCode;
}
