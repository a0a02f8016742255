// Renders every screen, in both themes, to PNG files, so that anyone can look at the
// product without running it. The app runs here on a machine without a network, on ports
// of its own, over a temporary preference file; nothing reaches the LAN or the real config.
#include "app.h"
#include "app_services.h"
#include "platform/json_preference_store.h"
#include "platform/network_info.h"
#include "platform/system_standard_folders.h"
#include "qml_setup.h"
#include "services/settings_service.h"
#include "startup_controller.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>
#include <functional>

using namespace wendrift;

namespace {

class NoNetwork : public NetworkInfo {
public:
    std::optional<QString> wifiIpv4() override { return std::nullopt; }
    QList<InterfaceAddresses> interfaces() override { return {}; }
};

quint16 freeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress);
    return probe.localPort();
}

void wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits until the condition holds, at most the given time; answers whether it held.
bool waitUntil(const std::function<bool()> &condition, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition())
            return true;
        wait(20);
    }
    return condition();
}

class Renderer {
public:
    Renderer(QString outputDir, QString theme)
        : m_outputDir(std::move(outputDir)), m_theme(std::move(theme)) {}

    // One App per screen, over a fresh preference file that holds the theme: each screen
    // starts as it would in a new run.
    void shoot(const QString &name, const QString &screen,
               const std::function<void(QQuickView &)> &prepare = {},
               Config config = freshConfig()) {
        QTemporaryDir dir;
        PlatformServices platform{
            .preferences = std::make_shared<JsonPreferenceStore>(
                dir.filePath(QStringLiteral("preferences.json"))),
            .networkInfo = std::make_shared<NoNetwork>(),
            .standardFolders = std::make_shared<SystemStandardFolders>(),
        };
        platform.preferences->setText(PreferenceKeys::themeMode, m_theme);
        App app(platform, config);
        QQuickView view(&app.engine(), nullptr);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(420, 820);
        view.setSource(moduleFileUrl(screen));
        view.show();
        if (!waitUntil([&view] { return view.isExposed(); }, 5000) || !view.rootObject()) {
            std::fprintf(stderr, "Could not show %s\n", qPrintable(screen));
            m_failed = true;
            return;
        }
        wait(700);
        if (prepare)
            prepare(view);
        save(view, name);
    }

    static Config freshConfig() {
        Config config;
        config.ports.discovery = freeUdpPort();
        config.ports.transfer = freeTcpPort();
        return config;
    }

    bool failed() const { return m_failed; }

private:
    void save(QQuickView &view, const QString &name) {
        const QString file = QStringLiteral("%1/%2-%3.png").arg(m_outputDir, name, m_theme);
        if (!view.grabWindow().save(file)) {
            std::fprintf(stderr, "Could not write %s\n", qPrintable(file));
            m_failed = true;
            return;
        }
        std::printf("%s\n", qPrintable(file));
    }

    QString m_outputDir;
    QString m_theme;
    bool m_failed = false;
};

void nextPage(QQuickView &view, int times) {
    for (int i = 0; i < times; ++i) {
        QMetaObject::invokeMethod(view.rootObject(), "next");
        wait(700);
    }
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication application(argc, argv);
    const QString outputDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(outputDir)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(outputDir));
        return 1;
    }

    bool failed = false;
    for (const QString &theme : {QStringLiteral("dark"), QStringLiteral("light")}) {
        Renderer renderer(outputDir, theme);
        const QString splash = QStringLiteral("screens/SplashScreen.qml");
        const QString onboarding = QStringLiteral("screens/OnboardingScreen.qml");
        // The intro is over after 1.6 s; the start hands over at 2.2 s.
        renderer.shoot(QStringLiteral("splash"), splash, [](QQuickView &) { wait(1100); });
        renderer.shoot(QStringLiteral("onboarding-1"), onboarding);
        renderer.shoot(QStringLiteral("onboarding-2"), onboarding,
                       [](QQuickView &view) { nextPage(view, 1); });
        renderer.shoot(QStringLiteral("onboarding-3"), onboarding,
                       [](QQuickView &view) { nextPage(view, 2); });
        renderer.shoot(QStringLiteral("home"), QStringLiteral("screens/HomeScreen.qml"));

        // A start that cannot open the transfer port.
        const Config blocked = Renderer::freshConfig();
        QTcpServer blocker;
        blocker.listen(QHostAddress::AnyIPv4, blocked.ports.transfer);
        renderer.shoot(
            QStringLiteral("splash-failed"), splash,
            [](QQuickView &view) {
                QQuickItem *root = view.rootObject();
                waitUntil(
                    [root] {
                        return !root->findChildren<StartupController *>().isEmpty() &&
                               root->findChildren<StartupController *>().first()->phase() ==
                                   StartupController::Failed;
                    },
                    10000);
                wait(300);
            },
            blocked);
        failed = failed || renderer.failed();
    }
    return failed ? 1 : 0;
}
