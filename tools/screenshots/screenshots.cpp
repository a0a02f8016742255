// Renders every screen, in both themes, to PNG files, so that anyone can look at the
// product without running it; all but the splash's intro also at the smallest window size.
// The app runs on ports of its own, over a temporary preference file, and on a machine
// without a network, except for the shots of nearby devices and of a restart of discovery
// that works or fails: those need the private LAN that scripts/screenshots sets up, and are
// left out without it. Nothing reaches a real LAN or the real config.
#include "app.h"
#include "controllers/app_services.h"
#include "controllers/home_controller.h"
#include "controllers/onboarding_controller.h"
#include "controllers/receive_controller.h"
#include "controllers/send_controller.h"
#include "controllers/send_tab_controller.h"
#include "controllers/settings_controller.h"
#include "controllers/startup_controller.h"
#include "core_services.h"
#include "devices/device_policies.h"
#include "discovery/discovery_service.h"
#include "files/share_intent_service.h"
#include "handed_in_files.h"
#include "models/file_list_model.h"
#include "models/peer_list_model.h"
#include "network/network_utils.h"
#include "platform/json_preference_store.h"
#include "platform/system_network_info.h"
#include "platform/system_standard_folders.h"
#include "qml_setup.h"
#include "settings/settings_service.h"
#include "support/logging.h"
#include "support/loopback.h"
#include "support/no_network.h"
#include "support/translations.h"
#include "transfer/transfer_item.h"
#include "transfer/wire_format.h"

#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace wendrift;
using namespace wendrift::test;

namespace {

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

// The bytes of the files up to the given one, and of that one the given part.
qint64 bytesUpTo(const QList<FileEntry> &files, int fileIndex, double part) {
    qint64 bytes = 0;
    for (int i = 0; i < fileIndex; ++i)
        bytes += files[i].size;
    return bytes + qint64(double(files[fileIndex].size) * part);
}

// The private LAN of scripts/screenshots: this device's address, and the one its scripted
// peers speak from.
const QString lanSelf = QStringLiteral("10.77.0.5");
const QString lanPeer = QStringLiteral("10.77.0.6");

// A peer speaking the wire protocol by hand, on loopback or from the private LAN: it announces its
// files, takes the answer, then sends as many bytes of them as a shot needs, or leaves half-way.
// Nothing is read from disk: the files are zeros of the announced sizes.
class ScriptedSender {
public:
    ScriptedSender(quint16 port, QString senderName, QList<FileEntry> files)
        : m_port(port), m_senderName(std::move(senderName)), m_files(std::move(files)) {}

    // Connects and writes the header; the accept dialog shows next. From the private LAN's
    // peer address when one is given, else over loopback.
    bool announce(const QString &from = {}) {
        if (from.isEmpty()) {
            m_socket.connectToHost(QHostAddress::LocalHost, m_port);
        } else {
            m_socket.bind(QHostAddress(from), 0);
            m_socket.connectToHost(QHostAddress(lanSelf), m_port);
        }
        if (!waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; },
                       5000))
            return false;
        m_socket.write(buildTransferHeader(m_senderName, m_files));
        return true;
    }

    // The receiver's answer: true when it accepted.
    bool accepted() {
        if (!waitUntil([this] { return m_socket.bytesAvailable() > 0; }, 10000))
            return false;
        char answer = 0;
        return m_socket.getChar(&answer) && answer == 1;
    }

    // The next bytes of the files, in order; the receiver's progress packets are dropped.
    // False when the receiver stopped taking them.
    bool send(qint64 bytes) {
        const QByteArray chunk(64 * 1024, '\0');
        while (bytes > 0) {
            const qint64 n = std::min<qint64>(bytes, chunk.size());
            m_socket.write(chunk.constData(), n);
            bytes -= n;
            if (!waitUntil([this] { return m_socket.bytesToWrite() < 1024 * 1024; }, 10000))
                return false;
            m_socket.readAll();
        }
        return waitUntil([this] { return m_socket.bytesToWrite() == 0; }, 10000);
    }

    qint64 bytesUpTo(int fileIndex, double part) const {
        return ::bytesUpTo(m_files, fileIndex, part);
    }

    void leave() { m_socket.abort(); }

private:
    quint16 m_port;
    QString m_senderName;
    QList<FileEntry> m_files;
    QTcpSocket m_socket;
};

bool onPrivateLan() {
    SystemNetworkInfo network;
    return resolveCurrentNetworkState(network).ip == lanSelf;
}

// Three devices in receiving mode; the office laptop is the one at the peers' address, on
// the given port, so a send to it reaches a scripted receiver there.
QList<DeviceInfo> nearbyDevices(int officeLaptopPort = Ports{}.transfer) {
    const auto device = [](const char *id, const char *name, const QString &ip, int port,
                           const char *platform) {
        return DeviceInfo{.id = QString::fromLatin1(id),
                          .name = QString::fromUtf8(name),
                          .ip = ip,
                          .port = port,
                          .isReceiving = true,
                          .platform = QString::fromLatin1(platform)};
    };
    return {
        device("5f0c2a8e-office", "Office Laptop", lanPeer, officeLaptopPort, "linux"),
        device("9b41d7c3-phone", "Maya's Phone", QStringLiteral("10.77.0.7"), Ports{}.transfer,
               "android"),
        device("27e8f6b0-imac", "Studio iMac", QStringLiteral("10.77.0.8"), Ports{}.transfer,
               "macos"),
    };
}

// Nearby devices: their beacons reach this device's discovery port from the peers' address
// at once and every second after, for as long as the object lives, so that none expires.
class ScriptedPeers {
public:
    ScriptedPeers(quint16 discoveryPort, QList<DeviceInfo> devices)
        : m_port(discoveryPort), m_devices(std::move(devices)) {
        m_socket.bind(QHostAddress(lanPeer), 0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_socket, [this] { announce(); });
        m_timer.start(1000);
        announce();
    }

private:
    void announce() {
        for (const DeviceInfo &device : std::as_const(m_devices))
            m_socket.writeDatagram("WENDRIFT:" + device.toBeacon(), QHostAddress(lanSelf), m_port);
    }

    quint16 m_port;
    QList<DeviceInfo> m_devices;
    QUdpSocket m_socket;
    QTimer m_timer;
};

// A device at the peers' address speaking the wire protocol by hand: it accepts whatever is
// offered, confirms each file it has read whole, reports its progress in the one after, and
// stops reading once it has the given number of bytes. A small read buffer makes that stop
// hold the sender back.
class ScriptedReceiver {
public:
    // One that does not accept declines at once.
    explicit ScriptedReceiver(qint64 readLimit, bool accepts = true)
        : m_limit(readLimit), m_accepts(accepts) {
        m_server.listen(QHostAddress(lanPeer), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            m_socket = m_server.nextPendingConnection();
            m_socket->setReadBufferSize(256 * 1024);
            QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] { read(); });
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    // It has read all it was going to.
    bool stopped() const { return m_read >= m_limit; }

private:
    void read() {
        if (!m_header) {
            m_buffer.append(m_socket->readAll());
            m_header = m_parser.parse(m_buffer);
            if (!m_header)
                return;
            if (!m_accepts) {
                m_socket->putChar(0);
                m_socket->disconnectFromHost();
                return;
            }
            m_socket->putChar(1);
            const QByteArray leftover = m_buffer.mid(m_header->length);
            m_buffer.clear();
            take(leftover.size());
        }
        while (!stopped() && m_socket->bytesAvailable() > 0)
            take(m_socket->read(std::min(m_socket->bytesAvailable(), m_limit - m_read)).size());
    }

    // Counts the bytes against the files and tells the sender how far they got.
    void take(qint64 bytes) {
        m_read += bytes;
        const QList<FileEntry> &files = m_header->files;
        while (bytes > 0 && m_file < files.size()) {
            const qint64 part = std::min(bytes, files[m_file].size - m_fileBytes);
            m_fileBytes += part;
            bytes -= part;
            if (m_fileBytes == files[m_file].size) {
                m_socket->write(buildTransferProgressPacket(quint32(m_file), m_fileBytes,
                                                            PacketStatus::fileComplete));
                ++m_file;
                m_fileBytes = 0;
            }
        }
        if (m_file < files.size() && m_fileBytes > 0)
            m_socket->write(
                buildTransferProgressPacket(quint32(m_file), m_fileBytes, PacketStatus::progress));
    }

    qint64 m_limit;
    bool m_accepts;
    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_buffer;
    HeaderParser m_parser;
    std::optional<ParsedHeader> m_header;
    int m_file = 0;
    qint64 m_fileBytes = 0;
    qint64 m_read = 0;
};

// Files of these names and sizes in the folder. They are sparse: they take no room and
// read as zeros.
QList<FileSource> filesIn(const QTemporaryDir &dir, const QList<FileEntry> &entries) {
    QList<FileSource> files;
    for (const FileEntry &entry : entries) {
        QFile file(dir.filePath(entry.name));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(entry.size))
            return {};
        files.append(FileSource::fromPath(file.fileName()));
    }
    return files;
}

// As a user clicks: a press and a release at the item's centre.
void click(QQuickView &view, QQuickItem *item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = view.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, centre, global, Qt::LeftButton,
                      Qt::LeftButton, {});
    QGuiApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, centre, global, Qt::LeftButton,
                        Qt::NoButton, {});
    QGuiApplication::sendEvent(&view, &release);
}

// The visible item of that name, if any.
QQuickItem *shown(QQuickView &view, const QString &objectName) {
    QQuickItem *root = view.rootObject();
    const QList<QQuickItem *> items =
        root ? root->findChildren<QQuickItem *>(objectName) : QList<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (item->isVisible())
            return item;
    }
    return nullptr;
}

ReceiveController *receiveController(QQuickView &view) {
    QQuickItem *screen = shown(view, QStringLiteral("receiveScreen"));
    return screen ? screen->findChild<ReceiveController *>() : nullptr;
}

class Renderer {
public:
    static constexpr QSize defaultSize{420, 820};
    static constexpr QSize minimumSize{360, 600};

    using Script = std::function<bool(QQuickView &, ScriptedSender &)>;

    Renderer(QString outputDir, QString theme)
        : m_outputDir(std::move(outputDir)), m_theme(std::move(theme)) {}

    // One App per screen, over a fresh preference file that holds the theme: each screen
    // starts as it would in a new run. The preparation brings the screen where the shot
    // needs it and answers whether it got there.
    void shoot(const QString &name, QSize size, const QString &screen,
               const std::function<bool(QQuickView &)> &prepare = {},
               Config config = freshConfig()) {
        if (!wanted(name))
            return;
        QTemporaryDir dir;
        const std::shared_ptr<PreferenceStore> preferences = preferencesIn(dir);
        App app(platformWith(preferences), config);
        // What the app still runs ends before it goes, as when the app quits.
        const auto shutdown = qScopeGuard([&] { QCoro::waitFor(app.shutdown()); });
        QQuickView view(&app.engine(), nullptr);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setSource(moduleFileUrl(screen));
        view.show();
        if (!waitUntil([&view] { return view.isExposed(); }, 5000) || !view.rootObject()) {
            failed(QStringLiteral("Could not show %1").arg(screen));
            return;
        }
        wait(700);
        if (prepare && !prepare(view)) {
            failed(QStringLiteral("Could not bring %1 to %2").arg(screen, fileName(name, size)));
            return;
        }
        save(view, fileName(name, size));
    }

    // The whole app as it starts once onboarding is done, at the given window size, on the
    // given network, with these ended transfers in its history; once the home screen shows,
    // the script brings the app where the shot needs it and answers whether it got there.
    void shootApp(const QString &name, QSize size,
                  const std::function<bool(QQuickView &, App &)> &script,
                  const Config &config = freshConfig(),
                  std::shared_ptr<NetworkInfo> network = std::make_shared<NoNetwork>(),
                  const QList<TransferItem::Fields> &history = {}) {
        if (!wanted(name))
            return;
        QTemporaryDir dir;
        const std::shared_ptr<PreferenceStore> preferences = preferencesIn(dir);
        preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
        preferences->setText(PreferenceKeys::savePath, dir.filePath(QStringLiteral("received")));
        if (!history.isEmpty()) {
            QStringList records;
            for (const TransferItem::Fields &fields : history)
                records.append(QString::fromUtf8(
                    QJsonDocument(TransferItem(fields).toJson()).toJson(QJsonDocument::Compact)));
            preferences->setTextList(PreferenceKeys::transferHistory, records);
        }
        App app(platformWith(preferences, std::move(network)), config);
        // What the app still runs ends before it goes, as when the app quits.
        const auto shutdown = qScopeGuard([&] { QCoro::waitFor(app.shutdown()); });
        QQuickView view(&app.engine(), nullptr);
        view.resize(size);
        app.start(view);
        view.show();
        const QString file = fileName(name, size);
        // The splash gives way to the home screen, fading it in over itself.
        const bool home = waitUntil(
            [&view] {
                return shown(view, QStringLiteral("homeScreen")) &&
                       !view.rootObject()->findChild<StartupController *>();
            },
            15000);
        if (!home || !script(view, app)) {
            failed(QStringLiteral("Could not bring the app to %1").arg(file));
            return;
        }
        save(view, file);
    }

    // The app with a peer that sends to it, driven by the script.
    void shootWithPeer(const QString &name, QSize size, const QString &senderName,
                       const QList<FileEntry> &files, const Script &script) {
        const Config config = freshConfig();
        ScriptedSender sender(config.ports.transfer, senderName, files);
        shootApp(
            name, size,
            [&](QQuickView &view, App &) { return sender.announce() && script(view, sender); },
            config);
    }

    static Config freshConfig() {
        Config config;
        config.ports.discovery = freeUdpPort();
        config.ports.transfer = freeTcpPort();
        return config;
    }

    bool failed() const { return m_failed; }

private:
    // WENDRIFT_SHOTS, a regular expression, narrows the run to the shots whose names it finds.
    static bool wanted(const QString &name) {
        static const QRegularExpression chosen(qEnvironmentVariable("WENDRIFT_SHOTS"));
        return chosen.match(name).hasMatch();
    }

    // Shots at other sizes than the default one are named by their size.
    static QString fileName(const QString &name, QSize size) {
        return size == defaultSize
                   ? name
                   : QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    }

    std::shared_ptr<PreferenceStore> preferencesIn(const QTemporaryDir &dir) const {
        auto preferences =
            std::make_shared<JsonPreferenceStore>(dir.filePath(QStringLiteral("preferences.json")));
        preferences->setText(PreferenceKeys::themeMode, m_theme);
        return preferences;
    }

    static PlatformServices
    platformWith(std::shared_ptr<PreferenceStore> preferences,
                 std::shared_ptr<NetworkInfo> network = std::make_shared<NoNetwork>()) {
        return PlatformServices{
            .preferences = std::move(preferences),
            .networkInfo = std::move(network),
            .standardFolders = std::make_shared<SystemStandardFolders>(),
        };
    }

    void failed(const QString &why) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        m_failed = true;
    }

    void save(QQuickView &view, const QString &name) {
        const QString file = QStringLiteral("%1/%2-%3.png").arg(m_outputDir, name, m_theme);
        if (!view.grabWindow().save(file)) {
            failed(QStringLiteral("Could not write %1").arg(file));
            return;
        }
        std::printf("%s\n", qPrintable(file));
    }

    QString m_outputDir;
    QString m_theme;
    bool m_failed = false;
};

// Turns the onboarding's pages as its main button does; answers whether they turned.
bool nextPage(QQuickView &view, int times) {
    auto *flow = view.rootObject()->findChild<OnboardingController *>();
    for (int i = 0; i < times && flow; ++i) {
        flow->next();
        wait(700);
    }
    return flow && flow->currentPage() == times;
}

// The accept dialog, once its opening transition is over and its buttons have faded in (they
// start to once the dialog is open).
bool dialogShown(QQuickView &view) {
    const bool answerable = waitUntil(
        [&view] {
            const QQuickItem *accept = shown(view, QStringLiteral("acceptButton"));
            return accept && accept->parentItem()->opacity() >= 1;
        },
        10000);
    wait(100);
    return answerable;
}

// Accepts through the dialog's button and waits for the receive screen to be on top.
bool acceptAndFollow(QQuickView &view, ScriptedSender &sender) {
    if (!dialogShown(view))
        return false;
    click(view, shown(view, QStringLiteral("acceptButton")));
    return sender.accepted() &&
           waitUntil([&view] { return receiveController(view) != nullptr; }, 10000);
}

bool reachesPhase(QQuickView &view, ReceiveController::Phase phase) {
    const bool reached = waitUntil(
        [&view, phase] {
            const ReceiveController *controller = receiveController(view);
            return controller && controller->phase() == phase;
        },
        10000);
    wait(700);
    return reached;
}

// The shots of receiving, from the request to its end, at one window size.
void shootReceiving(Renderer &renderer, QSize size, bool lan) {
    constexpr qint64 MB = 1000 * 1000;
    const QString sender = QStringLiteral("Maya's Laptop");
    const QList<FileEntry> trip{
        {QStringLiteral("lake-house-tour.mp4"), 48 * MB},
        {QStringLiteral("itinerary.pdf"), 2 * MB + 350 * 1000},
        {QStringLiteral("sunset-panorama.jpg"), 6 * MB + 120 * 1000},
    };

    renderer.shootWithPeer(QStringLiteral("accept-1"), size, sender,
                           {{QStringLiteral("quarterly-report.pdf"), 2 * MB + 480 * 1000}},
                           [](QQuickView &view, ScriptedSender &) { return dialogShown(view); });
    renderer.shootWithPeer(
        QStringLiteral("accept-6"), size, sender,
        {
            {QStringLiteral("2026-06-14 Family reunion at the lake house, full resolution "
                            "panorama stitched from 48 photos.jpg"),
             84 * MB},
            {QStringLiteral("itinerary.pdf"), 2 * MB + 350 * 1000},
            {QStringLiteral("boarding-pass.png"), 412 * 1000},
            {QStringLiteral("packing-list.txt"), 3 * 1000},
            {QStringLiteral("lake-house-tour.mp4"), 48 * MB},
            {QStringLiteral("playlist.mp3"), 7 * MB},
        },
        [](QQuickView &view, ScriptedSender &) { return dialogShown(view); });
    // The sender's device is known by the beacons from the address it connects from, so the
    // dialog offers to keep a policy for it. Needs the private LAN.
    if (lan) {
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices());
        ScriptedSender known(config.ports.transfer, sender,
                             {{QStringLiteral("quarterly-report.pdf"), 2 * MB + 480 * 1000}});
        renderer.shootApp(
            QStringLiteral("accept-known-device"), size,
            [&](QQuickView &view, App &app) {
                return waitUntil(
                           [&app] {
                               return app.services().discovery().peerFrom(lanPeer).has_value();
                           },
                           5000) &&
                       known.announce(lanPeer) && dialogShown(view) &&
                       shown(view, QStringLiteral("blockDeviceButton"));
            },
            config, std::make_shared<SystemNetworkInfo>());
    }
    // More than any disk here holds, so the dialog warns about the free space.
    renderer.shootWithPeer(QStringLiteral("accept-no-space"), size, sender,
                           {{QStringLiteral("photo-library-backup.tar"), 900'000 * MB}},
                           [](QQuickView &view, ScriptedSender &) { return dialogShown(view); });

    // Two incoming cards on the Receive tab: the first file arriving, the second waiting.
    // The receive screen that opens on acceptance is closed at once to show the tab.
    renderer.shootWithPeer(
        QStringLiteral("receive-tab"), size, sender, trip.mid(0, 2),
        [](QQuickView &view, ScriptedSender &peer) {
            if (!acceptAndFollow(view, peer) || !peer.send(peer.bytesUpTo(0, 0.35)))
                return false;
            QQuickItem *stack = nullptr;
            for (QQuickItem *item : view.rootObject()->findChildren<QQuickItem *>()) {
                if (item->inherits("QQuickStackView"))
                    stack = item;
            }
            if (!stack)
                return false;
            QQmlExpression pop(qmlContext(stack), stack,
                               QStringLiteral("pop(null, StackView.Immediate)"));
            pop.evaluate();
            const bool home = waitUntil(
                [&view] { return shown(view, QStringLiteral("incomingList")) != nullptr; }, 5000);
            wait(700);
            return home && !pop.hasError();
        });

    renderer.shootWithPeer(
        QStringLiteral("receive-receiving"), size, sender, trip,
        [](QQuickView &view, ScriptedSender &peer) {
            if (!acceptAndFollow(view, peer) || !peer.send(peer.bytesUpTo(0, 0.42)))
                return false;
            wait(700);
            return receiveController(view)->phase() == ReceiveController::Receiving;
        });
    renderer.shootWithPeer(QStringLiteral("receive-complete"), size, sender, trip,
                           [](QQuickView &view, ScriptedSender &peer) {
                               return acceptAndFollow(view, peer) &&
                                      peer.send(peer.bytesUpTo(2, 1.0)) &&
                                      reachesPhase(view, ReceiveController::Complete);
                           });
    renderer.shootWithPeer(QStringLiteral("receive-interrupted"), size, sender, trip,
                           [](QQuickView &view, ScriptedSender &peer) {
                               if (!acceptAndFollow(view, peer) ||
                                   !peer.send(peer.bytesUpTo(1, 0.5)))
                                   return false;
                               peer.leave();
                               return reachesPhase(view, ReceiveController::Interrupted);
                           });
}

template<typename Controller> Controller *controllerOf(QQuickView &view, const char *screen) {
    QQuickItem *item = shown(view, QString::fromLatin1(screen));
    return item ? item->findChild<Controller *>() : nullptr;
}

HomeController *homeController(QQuickView &view) {
    return controllerOf<HomeController>(view, "homeScreen");
}

SendController *sendController(QQuickView &view) {
    return controllerOf<SendController>(view, "sendScreen");
}

DiscoveryState discoveryState(App &app) {
    return app.services().discovery().state();
}

// Switches to the Send tab as its pill does, and waits for the page to settle.
bool showSendTab(QQuickView &view) {
    homeController(view)->switchTab(HomeController::Send);
    wait(700);
    return homeController(view)->currentTab() == HomeController::Send;
}

// The Send tab, once it lists this many devices.
bool showSendTabWith(QQuickView &view, int devices) {
    const auto listed = [&view, devices] {
        const auto *tab = controllerOf<SendTabController>(view, "homeScreen");
        return tab && tab->peers()->count() == devices;
    };
    const bool shownWith = showSendTab(view) && waitUntil(listed, 10000);
    wait(500);
    return shownWith;
}

// Opens the send screen for the listed device of that name, as a tap on its tile does, and
// waits for the screen to be in place.
bool openSendScreen(QQuickView &view, const QString &deviceName) {
    const QList<DeviceInfo> &listed =
        controllerOf<SendTabController>(view, "homeScreen")->peers()->peers();
    const auto device = std::find_if(listed.cbegin(), listed.cend(), [&](const DeviceInfo &peer) {
        return peer.name == deviceName;
    });
    if (device == listed.cend())
        return false;
    homeController(view)->navigateToSend(DeviceRecord(*device));
    const bool opened = waitUntil([&view] { return sendController(view) != nullptr; }, 5000);
    wait(900);
    return opened;
}

// Hands the files to the app as the platform's share intake does.
void share(App &app, const QList<FileSource> &files) {
    app.services().shareIntent().addPendingFiles(files);
}

// The Send tab in each of its states, the help it offers, the files waiting in its banner,
// and the drop overlay and the address dialog on the home screen. Those with devices need
// the private LAN.
void shootSendTab(Renderer &renderer, QSize size, bool lan) {
    renderer.shootApp(QStringLiteral("send-tab-no-wifi"), size, [](QQuickView &view, App &app) {
        return showSendTab(view) && discoveryState(app) == DiscoveryState::networkUnavailable;
    });

    // A restart of discovery, as the settings screen starts it; the pause keeps it restarting.
    Config restarting = Renderer::freshConfig();
    restarting.timings.restartPause = milliseconds{30000};
    renderer.shootApp(
        QStringLiteral("send-tab-restarting"), size,
        [](QQuickView &view, App &app) {
            if (!showSendTab(view))
                return false;
            app.services().discovery().restartDiscovery();
            wait(700);
            return discoveryState(app) == DiscoveryState::restarting;
        },
        restarting);

    renderer.shootApp(QStringLiteral("drop-overlay"), size, [](QQuickView &view, App &) {
        homeController(view)->setDragHovering(true);
        wait(700);
        return true;
    });

    const auto openAddressDialog = [](QQuickView &view) {
        if (!showSendTab(view) || !shown(view, QStringLiteral("sendToAddress")))
            return false;
        click(view, shown(view, QStringLiteral("sendToAddress")));
        wait(600);
        return shown(view, QStringLiteral("addressField")) != nullptr;
    };
    renderer.shootApp(QStringLiteral("address"), size,
                      [&](QQuickView &view, App &) { return openAddressDialog(view); });
    renderer.shootApp(QStringLiteral("address-error"), size, [&](QQuickView &view, App &) {
        if (!openAddressDialog(view))
            return false;
        shown(view, QStringLiteral("addressField"))
            ->setProperty("text", QStringLiteral("192.168.1.300"));
        click(view, shown(view, QStringLiteral("addressSend")));
        wait(300);
        return shown(view, QStringLiteral("addressError")) != nullptr;
    });

    if (!lan)
        return;
    const auto network = std::make_shared<SystemNetworkInfo>();

    Config scanning = Renderer::freshConfig();
    scanning.timings.scanWindow = milliseconds{60000};
    renderer.shootApp(
        QStringLiteral("send-tab-scanning"), size,
        [](QQuickView &view, App &app) {
            return showSendTab(view) && discoveryState(app) == DiscoveryState::scanning;
        },
        scanning, network);

    Config quickScan = Renderer::freshConfig();
    quickScan.timings.scanWindow = milliseconds{300};
    const auto noDevices = [](QQuickView &view, App &app) {
        const bool done =
            showSendTab(view) &&
            waitUntil(
                [&app] { return discoveryState(app) == DiscoveryState::scanCompletedNoDevices; },
                5000);
        wait(900);
        return done;
    };
    renderer.shootApp(QStringLiteral("send-tab-no-devices"), size, noDevices, quickScan, network);
    const auto troubleshooting = [&](QQuickView &view, App &app) {
        if (!noDevices(view, app) || !shown(view, QStringLiteral("helpButton")))
            return false;
        click(view, shown(view, QStringLiteral("helpButton")));
        wait(700);
        return shown(view, QStringLiteral("troubleshootingTitle")) != nullptr;
    };
    renderer.shootApp(QStringLiteral("troubleshooting"), size, troubleshooting, quickScan, network);
    renderer.shootApp(
        QStringLiteral("troubleshooting-check"), size,
        [&](QQuickView &view, App &app) {
            if (!troubleshooting(view, app) || !shown(view, QStringLiteral("checkDevice")))
                return false;
            click(view, shown(view, QStringLiteral("checkDevice")));
            const bool checked = waitUntil(
                [&view] {
                    const QQuickItem *summary = shown(view, QStringLiteral("deviceCheckSummary"));
                    return summary && !summary->property("text").toString().isEmpty();
                },
                15000);
            wait(300);
            return checked;
        },
        quickScan, network);

    {
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices());
        renderer.shootApp(
            QStringLiteral("send-tab-devices"), size,
            [](QQuickView &view, App &) { return showSendTabWith(view, 3); }, config, network);
    }
    {
        // Maya's phone is blocked: its tile stays, marked.
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices());
        renderer.shootApp(
            QStringLiteral("send-tab-blocked"), size,
            [](QQuickView &view, App &app) {
                app.services().core().devicePolicies().setPolicy(QStringLiteral("9b41d7c3-phone"),
                                                                 ReceivePolicy::block);
                return showSendTabWith(view, 3);
            },
            config, network);
    }
    {
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices());
        renderer.shootApp(
            QStringLiteral("send-tab-checked"), size,
            [](QQuickView &view, App &) {
                if (!showSendTabWith(view, 3))
                    return false;
                auto *tab = controllerOf<SendTabController>(view, "homeScreen");
                tab->toggleChecked(QStringLiteral("5f0c2a8e-office"));
                tab->toggleChecked(QStringLiteral("9b41d7c3-phone"));
                wait(400);
                return tab->checkedIds().size() == 2;
            },
            config, network);
    }
    {
        QTemporaryDir dir;
        const QList<FileSource> files =
            filesIn(dir, {{QStringLiteral("boarding-pass.pdf"), 184 * 1000},
                          {QStringLiteral("IMG_4821.HEIC"), 3 * 1000 * 1000 + 420 * 1000},
                          {QStringLiteral("hotel-confirmation.png"), 612 * 1000}});
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices());
        renderer.shootApp(
            QStringLiteral("send-tab-shared-files"), size,
            [&](QQuickView &view, App &app) {
                share(app, files);
                return showSendTabWith(view, 3) && homeController(view)->hasWaitingFiles();
            },
            config, network);
    }
    {
        // As `wendrift boarding-pass.pdf IMG_4821.HEIC old-notes.txt` hands them in, the last
        // of them no longer there.
        QTemporaryDir dir;
        filesIn(dir, {{QStringLiteral("boarding-pass.pdf"), 184 * 1000},
                      {QStringLiteral("IMG_4821.HEIC"), 3 * 1000 * 1000 + 420 * 1000}});
        const QStringList paths =
            handedInPaths({QStringLiteral("boarding-pass.pdf"), QStringLiteral("IMG_4821.HEIC"),
                           QStringLiteral("old-notes.txt")},
                          dir.path());
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices());
        renderer.shootApp(
            QStringLiteral("send-tab-command-line"), size,
            [&](QQuickView &view, App &app) {
                handIn(&app.services().shareIntent(), paths);
                return showSendTabWith(view, 3) &&
                       waitUntil(
                           [&view] { return !homeController(view)->intakeNotice().isEmpty(); },
                           5000);
            },
            config, network);
    }
    {
        QTemporaryDir dropped;
        for (int i = 0; i < 400; ++i)
            QFile(dropped.filePath(QStringLiteral("frame-%1.png").arg(i, 4, 10, QLatin1Char('0'))))
                .open(QIODevice::WriteOnly);
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices());
        // Taken right after the drop: the scan's result comes back through the event loop,
        // which the shot does not run again before it is taken.
        renderer.shootApp(
            QStringLiteral("send-tab-scanning-drop"), size,
            [&](QQuickView &view, App &) {
                if (!showSendTabWith(view, 3))
                    return false;
                homeController(view)->onGlobalDrop({QUrl::fromLocalFile(dropped.path())});
                return homeController(view)->isIndexingDrop();
            },
            config, network);
    }
}

// The send screen to the office laptop, from choosing the files to the end of the send.
// All of them need the private LAN.
void shootSendScreen(Renderer &renderer, QSize size) {
    constexpr qint64 MB = 1000 * 1000;
    const QString laptop = QStringLiteral("Office Laptop");
    const QList<FileEntry> entries{
        {QStringLiteral("Q3 budget review.xlsx"), 1 * MB + 840 * 1000},
        {QStringLiteral("site-walkthrough-2026-06-11.mp4"), 64 * MB},
        {QStringLiteral("floor-plan-v4.pdf"), 3 * MB + 210 * 1000},
        {QStringLiteral("IMG_20260611_184233.jpg"), 4 * MB + 630 * 1000},
        {QStringLiteral("meeting-notes.md"), 12 * 1000},
    };
    QTemporaryDir dir;
    const QList<FileSource> files = filesIn(dir, entries);
    const auto network = std::make_shared<SystemNetworkInfo>();

    // The app reaches the send screen with the files shared to it, or with none.
    const auto shoot = [&](const QString &name, int receiverPort, const QList<FileSource> &shared,
                           const std::function<bool(QQuickView &)> &script) {
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, nearbyDevices(receiverPort));
        renderer.shootApp(
            name, size,
            [&](QQuickView &view, App &app) {
                if (!shared.isEmpty())
                    share(app, shared);
                return showSendTabWith(view, 3) && openSendScreen(view, laptop) && script(view);
            },
            config, network);
    };
    const auto picking = [](QQuickView &) { return true; };

    shoot(QStringLiteral("send-empty"), Ports{}.transfer, {}, picking);
    shoot(QStringLiteral("send-files"), Ports{}.transfer, files, [](QQuickView &view) {
        sendController(view)->files()->tap(1, false);
        wait(400);
        return sendController(view)->files()->selectedCount() == 1;
    });

    const auto sendUntil = [](QQuickView &view, const ScriptedReceiver &receiver) {
        click(view, shown(view, QStringLiteral("sendButton")));
        const bool stopped = waitUntil([&receiver] { return receiver.stopped(); }, 20000);
        // The cards show progress on their next refresh.
        wait(1000);
        return stopped;
    };
    {
        // The first file arrived, the second is under way and the receiver stops reading.
        const ScriptedReceiver receiver(bytesUpTo(entries, 1, 0.4));
        shoot(QStringLiteral("send-sending"), receiver.port(), files, [&](QQuickView &view) {
            return sendUntil(view, receiver) &&
                   sendController(view)->phase() == SendController::Sending;
        });
    }
    {
        const ScriptedReceiver receiver(bytesUpTo(entries, 1, 0.4));
        shoot(QStringLiteral("send-cancel"), receiver.port(), files, [&](QQuickView &view) {
            if (!sendUntil(view, receiver))
                return false;
            click(view, shown(view, QStringLiteral("cancelButton")));
            wait(600);
            return sendController(view)->isAskingToCancel();
        });
    }
    {
        // The first file arrived; the send is cancelled while the second is under way.
        const ScriptedReceiver receiver(bytesUpTo(entries, 1, 0.4));
        shoot(QStringLiteral("send-interrupted"), receiver.port(), files, [&](QQuickView &view) {
            if (!sendUntil(view, receiver))
                return false;
            click(view, shown(view, QStringLiteral("cancelButton")));
            wait(600);
            click(view, shown(view, QStringLiteral("confirmButton")));
            const bool done = waitUntil([&view] { return sendController(view)->allDone(); }, 10000);
            wait(800); // the question fades out
            return done;
        });
    }
    {
        const ScriptedReceiver receiver(bytesUpTo(entries, int(entries.size()) - 1, 1.0));
        shoot(QStringLiteral("send-complete"), receiver.port(), files, [&](QQuickView &view) {
            return sendUntil(view, receiver) &&
                   waitUntil([&view] { return sendController(view)->allDone(); }, 10000);
        });
    }

    // The same files to all three devices, each answering at the peers' address on a port of
    // its own: the phone takes every file, the iMac declines, and the laptop either stops
    // reading partway or takes every file too. The list shows its end when told, where the
    // iMac's section is.
    const auto shootSeveral = [&](const QString &name, double laptopShare, bool showEnd) {
        const QList<FileEntry> few = entries.mid(2, 2);
        const QList<FileSource> sent = files.mid(2, 2);
        const ScriptedReceiver laptop(bytesUpTo(few, 1, laptopShare));
        const ScriptedReceiver phone(bytesUpTo(few, 1, 1.0));
        const ScriptedReceiver imac(0, false);
        QList<DeviceInfo> devices = nearbyDevices(laptop.port());
        devices[1].ip = devices[2].ip = lanPeer;
        devices[1].port = phone.port();
        devices[2].port = imac.port();
        const Config config = Renderer::freshConfig();
        const ScriptedPeers peers(config.ports.discovery, devices);
        renderer.shootApp(
            name, size,
            [&](QQuickView &view, App &app) {
                share(app, sent);
                if (!showSendTabWith(view, 3))
                    return false;
                auto *tab = controllerOf<SendTabController>(view, "homeScreen");
                for (const DeviceInfo &device : std::as_const(devices))
                    tab->toggleChecked(device.id);
                homeController(view)->navigateToSendAll(tab->checkedDevices());
                if (!waitUntil([&view] { return sendController(view) != nullptr; }, 5000))
                    return false;
                wait(900);
                click(view, shown(view, QStringLiteral("sendButton")));
                const bool settled = waitUntil(
                    [&] {
                        return laptop.stopped() && phone.stopped() &&
                               !sendController(view)->targetList().at(2)->isRunning();
                    },
                    20000);
                wait(1000);
                if (showEnd)
                    QMetaObject::invokeMethod(shown(view, QStringLiteral("deviceSections")),
                                              "positionViewAtEnd");
                wait(300);
                return settled;
            },
            config, network);
    };
    shootSeveral(QStringLiteral("send-several-sending"), 0.4, false);
    shootSeveral(QStringLiteral("send-several-done"), 1.0, true);
}

// Clicks the shown item of that name; false when none is shown.
bool clickShown(QQuickView &view, const QString &objectName) {
    QQuickItem *item = shown(view, objectName);
    if (item)
        click(view, item);
    return item != nullptr;
}

SettingsController *settingsController(QQuickView &view) {
    return controllerOf<SettingsController>(view, "settingsScreen");
}

// Waits until the screen of that name is the shown one and its opening transition is over.
bool reachesScreen(QQuickView &view, const char *screen) {
    const bool reached = waitUntil(
        [&view, screen] { return shown(view, QString::fromLatin1(screen)) != nullptr; }, 5000);
    wait(700);
    return reached;
}

// Opens the settings through the gear on the home screen.
bool openSettings(QQuickView &view) {
    return clickShown(view, QStringLiteral("settingsButton")) &&
           reachesScreen(view, "settingsScreen") && settingsController(view);
}

// Scrolls the settings so that the item of that name shows from its top, or as near to
// that as the page goes.
bool scrollSettingsTo(QQuickView &view, const QString &objectName) {
    QQuickItem *scroller = shown(view, QStringLiteral("settingsScroller"));
    QQuickItem *item = shown(view, objectName);
    if (!scroller || !item)
        return false;
    const auto *content = scroller->property("contentItem").value<QQuickItem *>();
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y() - 12;
    const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
    scroller->setProperty("contentY", std::clamp(top, 0.0, std::max(end, 0.0)));
    wait(300);
    return true;
}

// The snack bar the settings asked for last.
struct RequestedSnackBar {
    QString title;
    bool failure = false;
    bool offersRetry = false;
};

// Restarts discovery with the settings' button, as the user does, and answers the snack bar
// the restart asked for once it shows; nothing when none came. Between the tap and the
// answer, `meanwhile` runs while discovery restarts.
std::optional<RequestedSnackBar> restartFromSettings(QQuickView &view,
                                                     const std::function<void()> &meanwhile = {}) {
    SettingsController *controller = settingsController(view);
    if (!controller || !scrollSettingsTo(view, QStringLiteral("networkDiscoveryCard")))
        return std::nullopt;
    std::optional<RequestedSnackBar> requested;
    QObject::connect(
        controller, &SettingsController::snackBarRequested, controller,
        [&requested](const QString &title, const QString &, bool failure, int, bool offersRetry) {
            requested = RequestedSnackBar{title, failure, offersRetry};
        });
    if (!clickShown(view, QStringLiteral("restartDiscovery")))
        return std::nullopt;
    if (meanwhile && waitUntil([controller] { return controller->isRestarting(); }, 2000))
        meanwhile();
    waitUntil([&requested] { return requested.has_value(); }, 10000);
    // The bar fades in.
    wait(500);
    return requested;
}

// Devices seen over the last days, one of each policy.
void keepKnownDevices(DevicePolicies &policies) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<std::pair<DeviceInfo, ReceivePolicy>> devices{
        {{.id = QStringLiteral("5f0c2a8e-office"),
          .name = QStringLiteral("Office Laptop"),
          .ip = lanPeer,
          .port = Ports{}.transfer,
          .lastSeen = now.addSecs(-120)},
         ReceivePolicy::acceptAutomatically},
        {{.id = QStringLiteral("9b41d7c3-phone"),
          .name = QStringLiteral("Maya's Phone"),
          .ip = QStringLiteral("10.77.0.7"),
          .port = Ports{}.transfer,
          .lastSeen = now.addDays(-1)},
         ReceivePolicy::ask},
        {{.id = QStringLiteral("c0ffee00-tablet"),
          .name = QStringLiteral("Guest tablet in the meeting room on the second floor"),
          .ip = QStringLiteral("10.77.0.31"),
          .port = Ports{}.transfer,
          .lastSeen = now.addDays(-3)},
         ReceivePolicy::block},
    };
    for (const auto &[device, policy] : devices)
        policies.setPolicy(device.id, policy, device);
}

// The settings screen: the save folder as it comes (default, chosen, unusable), the name
// being edited, discovery restarting and the message of each way a restart ends, and the
// About section at the bottom. The restart that works and the one that fails need the
// private LAN: on a machine without a network every restart ends in "no network".
void shootSettings(Renderer &renderer, QSize size, bool lan) {
    renderer.shootApp(QStringLiteral("settings"), size, [](QQuickView &view, App &app) {
        app.services().settings().resetSavePath();
        return openSettings(view) && !settingsController(view)->hasCustomSavePath();
    });

    QTemporaryDir folders;
    const QString chosen = folders.filePath(QStringLiteral("Pictures/Wendrift"));
    renderer.shootApp(QStringLiteral("settings-custom-folder"), size,
                      [&chosen](QQuickView &view, App &app) {
                          app.services().settings().setSavePath(chosen);
                          return openSettings(view) &&
                                 scrollSettingsTo(view, QStringLiteral("saveLocationCard")) &&
                                 settingsController(view)->hasCustomSavePath() &&
                                 settingsController(view)->saveFolderProblem().isEmpty();
                      });

    renderer.shootApp(QStringLiteral("settings-background"), size, [](QQuickView &view, App &app) {
        app.services().settings().setKeepReceiving(true);
        return openSettings(view) && scrollSettingsTo(view, QStringLiteral("keepReceiving")) &&
               settingsController(view)->keepReceiving();
    });

    // A regular file where the chosen folder would be made.
    QFile(folders.filePath(QStringLiteral("Downloads"))).open(QIODevice::WriteOnly);
    const QString blocked = folders.filePath(QStringLiteral("Downloads/Wendrift"));
    renderer.shootApp(QStringLiteral("settings-unusable-folder"), size,
                      [&blocked](QQuickView &view, App &app) {
                          app.services().settings().setSavePath(blocked);
                          return openSettings(view) &&
                                 scrollSettingsTo(view, QStringLiteral("saveLocationCard")) &&
                                 !settingsController(view)->saveFolderProblem().isEmpty();
                      });

    renderer.shootApp(QStringLiteral("settings-edit-name"), size, [](QQuickView &view, App &) {
        if (!openSettings(view) || !scrollSettingsTo(view, QStringLiteral("deviceNameCard")))
            return false;
        if (!clickShown(view, QStringLiteral("deviceNamePill")))
            return false;
        settingsController(view)->setNameDraft(QStringLiteral("Studio Workstation"));
        wait(400);
        const QQuickItem *field = shown(view, QStringLiteral("deviceNameField"));
        return field && field->hasActiveFocus();
    });

    Config restarting = Renderer::freshConfig();
    restarting.timings.restartPause = milliseconds{30000};
    renderer.shootApp(
        QStringLiteral("settings-restarting"), size,
        [](QQuickView &view, App &) {
            if (!openSettings(view) ||
                !scrollSettingsTo(view, QStringLiteral("networkDiscoveryCard")))
                return false;
            if (!clickShown(view, QStringLiteral("restartDiscovery")))
                return false;
            wait(700);
            return settingsController(view)->isRestarting();
        },
        restarting);

    renderer.shootApp(QStringLiteral("settings-no-network"), size, [](QQuickView &view, App &) {
        if (!openSettings(view))
            return false;
        const std::optional<RequestedSnackBar> bar = restartFromSettings(view);
        return bar && bar->failure && !bar->offersRetry;
    });

    // The Devices section with a device of each policy, and one named by id alone.
    renderer.shootApp(QStringLiteral("settings-devices"), size, [](QQuickView &view, App &app) {
        keepKnownDevices(app.services().core().devicePolicies());
        return openSettings(view) && scrollSettingsTo(view, QStringLiteral("devicesSection"));
    });

    renderer.shootApp(QStringLiteral("settings-about"), size, [](QQuickView &view, App &) {
        return openSettings(view) && scrollSettingsTo(view, QStringLiteral("aboutSection"));
    });

    if (!lan)
        return;
    const auto network = std::make_shared<SystemNetworkInfo>();
    renderer.shootApp(
        QStringLiteral("settings-restarted"), size,
        [](QQuickView &view, App &) {
            if (!openSettings(view))
                return false;
            const std::optional<RequestedSnackBar> bar = restartFromSettings(view);
            return bar && !bar->failure;
        },
        Renderer::freshConfig(), network);

    // Another socket takes the discovery port while the restart pauses, and holds it
    // without sharing it: every bind of the restart fails.
    Config contested = Renderer::freshConfig();
    contested.timings.restartPause = milliseconds{1000};
    QUdpSocket holder;
    renderer.shootApp(
        QStringLiteral("settings-restart-failed"), size,
        [&](QQuickView &view, App &) {
            if (!openSettings(view))
                return false;
            const std::optional<RequestedSnackBar> bar = restartFromSettings(view, [&] {
                holder.bind(QHostAddress::AnyIPv4, contested.ports.discovery,
                            QUdpSocket::DontShareAddress);
            });
            holder.close();
            return bar && bar->failure && bar->offersRetry;
        },
        contested, network);
}

// Ended transfers of every status, sent and received, newest first, one with long names.
QList<TransferItem::Fields> pastTransfers() {
    constexpr qint64 MB = 1000 * 1000;
    const QDateTime now = QDateTime::currentDateTime();
    const auto record = [&now](const char *fileName, qint64 size, TransferDirection direction,
                               const char *peer, TransferStatus status, double part,
                               int minutesAgo) {
        return TransferItem::Fields{
            .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .fileName = QString::fromUtf8(fileName),
            .fileSize = size,
            .direction = direction,
            .peerName = QString::fromUtf8(peer),
            .peerIp = lanPeer,
            .status = status,
            .bytesTransferred = qint64(double(size) * part),
            .errorMessage = status == TransferStatus::failed
                                ? std::optional(QStringLiteral("Connection lost"))
                                : std::nullopt,
            .startTime = now.addSecs(-60 * minutesAgo),
        };
    };
    using enum TransferDirection;
    using enum TransferStatus;
    return {
        record("IMG_4821.HEIC", 3 * MB + 420 * 1000, receiving, "Maya's Phone", completed, 1.0, 3),
        record("Q3 budget review.xlsx", 1 * MB + 840 * 1000, sending, "Office Laptop", completed,
               1.0, 12),
        record("lake-house-tour.mp4", 48 * MB, receiving, "Maya's Laptop", failed, 0.37, 25),
        record("site-walkthrough-2026-06-11.mp4", 64 * MB, sending, "Studio iMac", cancelled, 0.12,
               41),
        record("2026-06-14 Family reunion at the lake house, full resolution panorama stitched "
               "from 48 photos.jpg",
               84 * MB, receiving, "Grandpa Joe's living-room tablet (the old one)", completed, 1.0,
               65),
        record("floor-plan-v4.pdf", 3 * MB + 210 * 1000, sending, "Office Laptop", failed, 0.6, 90),
        record("itinerary.pdf", 2 * MB + 350 * 1000, receiving, "Maya's Laptop", cancelled, 0.0,
               130),
    };
}

// Opens the history from the settings, as its button there does.
bool openHistory(QQuickView &view) {
    if (!openSettings(view))
        return false;
    return clickShown(view, QStringLiteral("historyButton")) &&
           reachesScreen(view, "historyScreen");
}

// The history screen empty, with records, and asking before it clears them all.
void shootHistory(Renderer &renderer, QSize size) {
    renderer.shootApp(QStringLiteral("history-empty"), size, [](QQuickView &view, App &) {
        return openHistory(view) && shown(view, QStringLiteral("emptyHistory"));
    });
    const auto listed = [](QQuickView &view, App &) {
        return openHistory(view) && shown(view, QStringLiteral("historyList"));
    };
    const auto offline = std::make_shared<NoNetwork>();
    renderer.shootApp(QStringLiteral("history"), size, listed, Renderer::freshConfig(), offline,
                      pastTransfers());
    renderer.shootApp(
        QStringLiteral("history-clear"), size,
        [&listed](QQuickView &view, App &app) {
            if (!listed(view, app))
                return false;
            if (!clickShown(view, QStringLiteral("clearAllButton")))
                return false;
            wait(600);
            return shown(view, QStringLiteral("confirmButton")) != nullptr;
        },
        Renderer::freshConfig(), offline, pastTransfers());
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication application(argc, argv);
    printLogLinesAsWritten();
    // The language of the environment, as the app takes it (scripts/screenshots sets it).
    installTranslations();
    const QString outputDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(outputDir)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(outputDir));
        return 1;
    }

    const bool lan = onPrivateLan();
    if (!lan)
        std::fprintf(stderr,
                     "Not on the private LAN (%s): the shots of nearby devices are "
                     "left out.\n",
                     qPrintable(lanSelf));
    bool failed = false;
    for (const QString &theme : {QStringLiteral("dark"), QStringLiteral("light")}) {
        Renderer renderer(outputDir, theme);
        const QString splash = QStringLiteral("screens/SplashScreen.qml");
        const QString onboarding = QStringLiteral("screens/OnboardingScreen.qml");
        // The intro is over after 1.6 s; the start hands over at 2.2 s.
        renderer.shoot(QStringLiteral("splash"), Renderer::defaultSize, splash, [](QQuickView &) {
            wait(1100);
            return true;
        });

        for (const QSize size : {Renderer::defaultSize, Renderer::minimumSize}) {
            renderer.shoot(QStringLiteral("onboarding-1"), size, onboarding);
            renderer.shoot(QStringLiteral("onboarding-2"), size, onboarding,
                           [](QQuickView &view) { return nextPage(view, 1); });
            renderer.shoot(QStringLiteral("onboarding-3"), size, onboarding,
                           [](QQuickView &view) { return nextPage(view, 2); });

            // A start that cannot open the transfer port.
            const Config blocked = Renderer::freshConfig();
            QTcpServer blocker;
            blocker.listen(QHostAddress::AnyIPv4, blocked.ports.transfer);
            renderer.shoot(
                QStringLiteral("splash-failed"), size, splash,
                [](QQuickView &view) {
                    QQuickItem *root = view.rootObject();
                    const bool failedToStart = waitUntil(
                        [root] {
                            const auto controllers = root->findChildren<StartupController *>();
                            return !controllers.isEmpty() &&
                                   controllers.first()->phase() == StartupController::Failed;
                        },
                        10000);
                    wait(300);
                    return failedToStart;
                },
                blocked);

            renderer.shootApp(QStringLiteral("home"), size, [](QQuickView &view, App &) {
                wait(700);
                return shown(view, QStringLiteral("settingsButton")) != nullptr;
            });
            shootSettings(renderer, size, lan);
            shootHistory(renderer, size);
            shootReceiving(renderer, size, lan);
            shootSendTab(renderer, size, lan);
            if (lan)
                shootSendScreen(renderer, size);
        }
        failed = failed || renderer.failed();
    }
    return failed ? 1 : 0;
}
