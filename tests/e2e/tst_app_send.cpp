// Sending through the real app, run by app_send.sh inside a network namespace of its own:
// a wendrift-cli receiver in the other namespace is found by discovery and listed in the
// Send tab; the user taps it, picks files, sends and follows them to "Transfer Complete";
// the files arrive byte for byte. A second send is cancelled mid-file, and the receiver
// keeps no partial file. The same again with keys only: the shortcuts, Tab and Enter.
#include "app.h"
#include "platform/system_network_info.h"
#include "support/chosen_files.h"
#include "view_driver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickView>

#include <algorithm>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// A wendrift-cli receiver named "Bravo" in the peer's namespace that accepts one request.
class Receiver {
public:
    Receiver(const QString &workFolder, const QString &into) {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("ip"),
                      {QStringLiteral("netns"), QStringLiteral("exec"),
                       qEnvironmentVariable("WENDRIFT_PEER_NETNS"),
                       qEnvironmentVariable("WENDRIFT_CLI"), QStringLiteral("--config-dir"),
                       workFolder + QStringLiteral("/receiver"), QStringLiteral("--name"),
                       QStringLiteral("Bravo"), QStringLiteral("receive"),
                       QStringLiteral("--accept-all"), QStringLiteral("--once"),
                       QStringLiteral("--into"), into});
    }
    ~Receiver() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // The exit code once the receiver has ended; nothing if it did not end in time.
    std::optional<int> exitCode() {
        if (!QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, patience))
            return std::nullopt;
        return process.exitCode();
    }
    QString output() { return QString::fromUtf8(process.readAll()); }

    QProcess process;
};

// The bytes a process has written so far into the file it holds open in the folder (a file
// being received has no name there until it is whole); 0 when it holds none.
qint64 bytesBeingReceived(qint64 pid, const QString &folder) {
    const QString descriptors = QStringLiteral("/proc/%1/fd/").arg(pid);
    qint64 most = 0;
    for (const QString &fd :
         QDir(descriptors).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (!QFile::symLinkTarget(descriptors + fd).startsWith(folder + QLatin1Char('/')))
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (line.startsWith("pos:"))
                most = std::max(most, line.mid(4).trimmed().toLongLong());
        }
    }
    return most;
}

} // namespace

class TestAppSend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("WENDRIFT_PEER_NETNS"))
            QSKIP("runs inside the namespaces that app_send.sh makes");
    }

    void sendThenCancel_data() {
        QTest::addColumn<bool>("keys");
        QTest::addRow("mouse") << false;
        QTest::addRow("keys only") << true;
    }

    void sendThenCancel() {
        QFETCH(bool, keys);
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("received"));
        const QString cancelled = dir.filePath(QStringLiteral("cancelled"));
        QVERIFY(QDir().mkpath(received) && QDir().mkpath(cancelled));
        const QByteArray photo = randomBytes(3 * 1024 * 1024, 1);
        const QByteArray notes = QByteArrayLiteral("Meet at noon.\n");
        const QString photoPath = dir.filePath(QStringLiteral("photo.jpg"));
        const QString notesPath = dir.filePath(QStringLiteral("notes.txt"));
        const QString bigPath = dir.filePath(QStringLiteral("big.bin"));
        writeFile(photoPath, photo);
        writeFile(notesPath, notes);
        writeFile(bigPath, randomBytes(256 * 1024 * 1024, 2));

        auto picker = std::make_shared<ChosenFiles>();
        PlatformServices platform = platformIn(dir);
        platform.networkInfo = std::make_shared<SystemNetworkInfo>();
        platform.filePicker = picker;
        platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
        platform.preferences->setText(PreferenceKeys::deviceName, QStringLiteral("Alpha"));
        App app(platform);
        QQuickView view(&app.engine(), nullptr);
        view.resize(420, 820);
        app.start(view);
        view.show();
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // A control worked by a click, or reached with Tab and pressed with Enter.
        const auto use = [&view, keys](const QString &name) {
            return keys ? press(view, name) : click(view, name);
        };
        // The file dialog opened by a click on the file zone, or by Ctrl+O.
        const auto pickFiles = [&view, keys] {
            if (!keys)
                return click(view, QStringLiteral("fileZone"));
            if (!settledItem(view, QStringLiteral("fileZone")))
                return false;
            QTest::keyClick(&view, Qt::Key_O, Qt::ControlModifier);
            return true;
        };
        // The splash is gone once its hand-over to the home screen is over.
        QTRY_VERIFY_WITH_TIMEOUT(shownItem(view, QStringLiteral("homeScreen")) &&
                                     !findItem(view.contentItem(), QStringLiteral("splashScreen")),
                                 patience);

        // Two files reach the receiver whole.
        {
            Receiver receiver(dir.path(), received);
            if (keys)
                QTest::keyClick(&view, Qt::Key_2, Qt::ControlModifier);
            else
                QVERIFY(click(view, QStringLiteral("tabLabel1")));
            QVERIFY(use(QStringLiteral("deviceTile")));
            picker->next = {FileSource::fromPath(photoPath), FileSource::fromPath(notesPath)};
            QVERIFY(pickFiles());
            QTRY_COMPARE(shownText(view, QStringLiteral("sendButton")),
                         QVariant(QStringLiteral("Send 2 Files")));
            QVERIFY(use(QStringLiteral("sendButton")));
            QTRY_COMPARE_WITH_TIMEOUT(shownText(view, QStringLiteral("progressTitle")),
                                      QVariant(QStringLiteral("Transfer Complete")), patience);
            QCOMPARE(receiver.exitCode(), std::optional(0));
            QCOMPARE(readFile(received + QStringLiteral("/photo.jpg")), photo);
            QCOMPARE(readFile(received + QStringLiteral("/notes.txt")), notes);
            QVERIFY(use(QStringLiteral("doneButton")));
            QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("sendScreen")));
        }

        // A cancel mid-file leaves nothing on the receiver.
        Receiver receiver(dir.path(), cancelled);
        QVERIFY(use(QStringLiteral("deviceTile")));
        picker->next = {FileSource::fromPath(bigPath)};
        QVERIFY(pickFiles());
        QVERIFY(use(QStringLiteral("sendButton")));
        QTRY_VERIFY_WITH_TIMEOUT(
            bytesBeingReceived(receiver.process.processId(), cancelled) > 1024 * 1024, patience);
        QVERIFY(use(QStringLiteral("cancelButton")));
        QVERIFY(use(QStringLiteral("confirmButton")));
        QTRY_VERIFY_WITH_TIMEOUT(shownItem(view, QStringLiteral("doneButton")), patience);
        QVERIFY2(receiver.exitCode() == std::optional(1), qPrintable(receiver.output()));
        QVERIFY(QDir(cancelled).isEmpty());
    }
};

QTEST_MAIN(TestAppSend)
#include "tst_app_send.moc"
