// Files handed to the app on its command line: they wait in the Send tab's banner, with one
// notice for the items that could not be read. A later start of the real app hands its
// files to the running one and ends; the socket between them outlives a crashed instance
// and refuses what is not a hand-over.
#include "app.h"
#include "controllers/app_services.h"
#include "controllers/home_controller.h"
#include "handed_in_files.h"
#include "platform/json_preference_store.h"
#include "single_instance.h"
#include "view_driver.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace wendrift;
using namespace wendrift::test;

namespace {

using Claim = SingleInstance::Claim;

PlatformServices onboardedIn(const QTemporaryDir &dir) {
    PlatformServices platform = platformIn(dir);
    platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
    return platform;
}

// The app as the host makes it, with the onboarding behind it.
struct RunningApp {
    explicit RunningApp(const QTemporaryDir &dir)
        : app(onboardedIn(dir), testConfig()), view(&app.engine(), nullptr) {
        view.resize(420, 820);
    }
    ~RunningApp() { QCoro::waitFor(app.shutdown()); }

    // Shows the window; the home screen's controller once the splash has made way for it.
    HomeController *showHome() {
        app.start(view);
        view.show();
        QQuickItem *home = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                home = findItem(view.contentItem(), QStringLiteral("homeScreen"));
                return home && !findItem(view.contentItem(), QStringLiteral("splashScreen"));
            },
            patience);
        return shown ? home->findChild<HomeController *>() : nullptr;
    }

    ShareIntentService &intake() { return app.services().shareIntent(); }

    App app;
    QQuickView view;
};

QStringList pathsOf(const QList<FileSource> &files) {
    QStringList paths;
    for (const FileSource &file : files)
        paths.append(file.path.value_or(QString()));
    return paths;
}

// A socket file that nobody listens on, as an instance that crashed leaves it.
bool leaveStaleSocket(const QString &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

// Sends the message as a later start would and keeps every byte of the answer until the
// instance closes the connection; nothing when it never does.
std::optional<QByteArray> exchange(const QString &path, const QByteArray &message) {
    QLocalSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.connectToServer(path);
    socket.write(message);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                         patience))
        return std::nullopt;
    return answer;
}

bool connects(const QString &path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(patience);
}

} // namespace

Q_DECLARE_METATYPE(wendrift::SingleInstance::Claim)

class TestAppCommandLine : public QObject {
    Q_OBJECT

private:
    QString item(const QString &name) const { return m_items.filePath(name); }

    QTemporaryDir m_items;

private slots:
    // Two files; a folder with a file, a sub-folder and links inside; a broken link; a pipe.
    void initTestCase() {
        QVERIFY(m_items.isValid());
        QVERIFY(QDir(m_items.path()).mkpath(QStringLiteral("album/sub")));
        for (const char *name : {"a.txt", "b.txt", "album/x.jpg", "album/sub/y.jpg"})
            writeFile(item(QString::fromLatin1(name)), QByteArray("content of ") + name);
        QVERIFY(QFile::link(item(QStringLiteral("a.txt")), item(QStringLiteral("album/link.txt"))));
        QVERIFY(QFile::link(m_items.path(), item(QStringLiteral("album/sub/loop"))));
        QVERIFY(QFile::link(item(QStringLiteral("nowhere")), item(QStringLiteral("broken"))));
        QCOMPARE(::mkfifo(QFile::encodeName(item(QStringLiteral("pipe"))).constData(), 0600), 0);
    }

    void commandLineFilesInTheBanner_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("sharedFiles");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("notice");
        const QString two = QStringLiteral("2 shared files ready — tap a device to send");
        QTest::addRow("relative and absolute paths")
            << QStringList{"a.txt", item("b.txt")} << QStringList{"a.txt", "b.txt"} << two
            << QString();
        QTest::addRow("a folder, its links left out")
            << QStringList{"album"} << QStringList{"album/x.jpg", "album/sub/y.jpg"} << two
            << QString();
        QTest::addRow("missing, broken and special items skipped")
            << QStringList{"missing.txt", "a.txt", "broken", "pipe"} << QStringList{"a.txt"}
            << QStringLiteral("1 shared file ready — tap a device to send")
            << QStringLiteral("3 items could not be read");
        QTest::addRow("nothing readable")
            << QStringList{"missing.txt"} << QStringList() << QString()
            << QStringLiteral("1 item could not be read");
    }

    // The app opens on the Send tab with the files in the banner, and says once what it left.
    void commandLineFilesInTheBanner() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, sharedFiles);
        QFETCH(QString, banner);
        QFETCH(QString, notice);
        QTemporaryDir dir;
        RunningApp running(dir);

        handIn(&running.intake(), handedInPaths(arguments, m_items.path()));
        HomeController *home = running.showHome();
        QVERIFY(home);

        QTRY_COMPARE_WITH_TIMEOUT(
            shownText(running.view, QStringLiteral("bannerNotice")).toString(), notice, patience);
        QTRY_COMPARE(shownText(running.view, QStringLiteral("bannerText")).toString(), banner);
        QVERIFY(shownItem(running.view, QStringLiteral("pendingFilesBanner")));
        QCOMPARE(home->currentTab(), int(HomeController::Send));
        QStringList expected;
        for (const QString &file : std::as_const(sharedFiles))
            expected.append(item(file));
        QCOMPARE(pathsOf(home->sharedFiles()), expected);

        // Closing the banner takes the notice with it.
        QVERIFY(click(running.view, QStringLiteral("bannerClose")));
        QTRY_VERIFY(!shownItem(running.view, QStringLiteral("pendingFilesBanner")));
        QCOMPARE(home->intakeNotice(), QString());
    }

    // A second `wendrift FILE…` hands its files to the running app, which comes to the front
    // with them and with the second start's activation token, and ends before it has made a
    // service of its own. Qt's own options are not files; relative paths are the second
    // start's.
    void laterStartHandsItsFilesOver() {
        QTemporaryDir runtime;
        QTemporaryDir config;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("WENDRIFT_CONFIG_DIR", QFile::encodeName(config.path()));
        SingleInstance instance(
            SingleInstance::socketPathFor(JsonPreferenceStore::defaultConfigDir()));
        const QStringList firstPaths = handedInPaths({QStringLiteral("a.txt")}, m_items.path());
        QCOMPARE(instance.claim(firstPaths), Claim::First);

        QTemporaryDir dir;
        RunningApp running(dir);
        takeHandedInFiles(firstPaths, instance, running.intake(), running.view);
        HomeController *home = running.showHome();
        QVERIFY(home);
        QTRY_COMPARE_WITH_TIMEOUT(home->bannerText(),
                                  QStringLiteral("1 shared file ready — tap a device to send"),
                                  patience);
        // The user has gone on to another window.
        QWindow elsewhere;
        elsewhere.resize(100, 100);
        elsewhere.show();
        elsewhere.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(!running.view.isActive());

        QSignalSpy handedIn(&instance, &SingleInstance::pathsHandedIn);
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-4711"));
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(item(QStringLiteral("album")));
        second.start(QStringLiteral(WENDRIFT_HOST),
                     {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                      QStringLiteral("-style"), QStringLiteral("Fusion"),
                      QStringLiteral("../b.txt"), QStringLiteral("sub"),
                      QStringLiteral("gone.txt")});
        // The running app answers from its event loop: wait without blocking it.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, patience);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QCOMPARE(handedIn.size(), 1);
        QCOMPARE(handedIn.at(0).at(1).toString(), QStringLiteral("token-4711"));

        // They join the file still waiting.
        QTRY_COMPARE(home->bannerText(),
                     QStringLiteral("3 shared files ready — tap a device to send"));
        QCOMPARE(pathsOf(home->sharedFiles()),
                 (QStringList{item("a.txt"), item("album/../b.txt"), item("album/sub/y.jpg")}));
        QCOMPARE(shownText(running.view, QStringLiteral("bannerNotice")).toString(),
                 QStringLiteral("1 item could not be read"));
        QTRY_VERIFY(running.view.isActive());
        QVERIFY(QDir(config.path()).isEmpty());
    }

    void claimingTheSocket_data() {
        QTest::addColumn<QString>("standingThere");
        QTest::addColumn<Claim>("claim");
        QTest::addRow("nothing") << "nothing" << Claim::First;
        QTest::addRow("the socket of a crashed instance") << "stale socket" << Claim::First;
        QTest::addRow("an instance that never answers") << "silent server" << Claim::Unanswered;
        QTest::addRow("a runtime folder that is a file") << "file as folder" << Claim::Alone;
    }

    // Only a socket someone listens on stops this start from being the instance; where no
    // socket can be made the app runs on its own.
    void claimingTheSocket() {
        QFETCH(QString, standingThere);
        QFETCH(Claim, claim);
        QTemporaryDir runtime;
        QString runtimeFolder = runtime.path();
        if (standingThere == "file as folder") {
            runtimeFolder = runtime.filePath(QStringLiteral("file"));
            writeFile(runtimeFolder, "not a folder");
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        const QString path = SingleInstance::socketPathFor(runtime.filePath(QStringLiteral("c")));
        QVERIFY(path.startsWith(runtimeFolder + QLatin1Char('/')));
        QLocalServer silent;
        if (standingThere == "stale socket") {
            QVERIFY(leaveStaleSocket(path));
            QVERIFY(!connects(path));
        } else if (standingThere == "silent server") {
            QVERIFY(silent.listen(path));
        }

        SingleInstance instance(path);
        QCOMPARE(instance.claim({item(QStringLiteral("a.txt"))}), claim);
        if (claim == Claim::First)
            QVERIFY(connects(path));
    }

    void badHandOversRefused_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addRow("not JSON") << QByteArray("hello\n");
        QTest::addRow("a relative path") << QByteArray("{\"paths\":[\"a.txt\"]}\n");
        QTest::addRow("a path that is no text") << QByteArray("{\"paths\":[\"/a\", 7]}\n");
        QTest::addRow("no paths") << QByteArray("{\"files\":[\"/a\"]}\n");
        QTest::addRow("a token that is no text")
            << QByteArray("{\"paths\":[\"/a\"],\"activationToken\":1}\n");
        QTest::addRow("a line without end") << QByteArray(5 * 1024 * 1024, 'x');
    }

    // The connection is closed without an answer and nothing reaches the app; the next
    // start is still served, also by a message without a token, as earlier versions send.
    void badHandOversRefused() {
        QFETCH(QByteArray, message);
        QTemporaryDir runtime;
        const QString path = runtime.filePath(QStringLiteral("instance"));
        SingleInstance instance(path);
        QCOMPARE(instance.claim({}), Claim::First);
        QSignalSpy handedIn(&instance, &SingleInstance::pathsHandedIn);

        QCOMPARE(exchange(path, message), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(handedIn.size(), 0);

        QCOMPARE(exchange(path, "{\"paths\":[\"/x/y.txt\"]}\n"), std::optional<QByteArray>("ok\n"));
        QCOMPARE(handedIn.size(), 1);
        QCOMPARE(handedIn.at(0).at(0).toStringList(), QStringList{"/x/y.txt"});
        QCOMPARE(handedIn.at(0).at(1).toString(), QString());
    }
};

QTEST_MAIN(TestAppCommandLine)
#include "tst_app_command_line.moc"
