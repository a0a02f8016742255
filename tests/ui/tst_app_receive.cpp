// Receiving through the real app: a separate wendrift-cli process sends two files over
// loopback, the user answers in the accept dialog, with the mouse or with keys only, and the
// receive screen follows the files to the end. Accepted files arrive byte for byte; a
// declined request leaves nothing.
#include "app.h"
#include "controllers/app_services.h"
#include "view_driver.h"

#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>

using namespace wendrift;
using namespace wendrift::test;

// Runs the App with its QML view in a real window, while the sender is a child process that
// reports the outcome through its exit code. Each data row pairs one answer with one way of giving
// it, and builds its own folder, preferences and App. The row first waits for the home screen,
// then starts the sender, answers once the dialog is up, and lets the sender exit before it looks
// at the screen and the disk. Accepted rows go on to decline a second request and to close the
// receive screen.
class TestAppReceive : public QObject {
    Q_OBJECT

private slots:
    void receiveThroughTheDialog_data() {
        QTest::addColumn<bool>("accept");
        // Only keys: Enter accepts, Escape declines, Tab and Enter reach the rest.
        QTest::addColumn<bool>("keys");
        QTest::addRow("accepted") << true << false;
        QTest::addRow("declined") << false << false;
        QTest::addRow("accepted with Enter") << true << true;
        QTest::addRow("declined with Escape") << false << true;
    }

    void receiveThroughTheDialog() {
        QFETCH(bool, accept);
        QFETCH(bool, keys);
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("received"));
        const QByteArray movie = randomBytes(6 * 1024 * 1024, 1);
        const QByteArray notes = QByteArrayLiteral("Meet at noon.\n");
        const QString moviePath = dir.filePath(QStringLiteral("holiday.mov"));
        const QString notesPath = dir.filePath(QStringLiteral("notes.txt"));
        writeFile(moviePath, movie);
        writeFile(notesPath, notes);

        const PlatformServices platform = platformIn(dir);
        // Both preferences are stored before the App exists, so its start already finds them: the
        // wait below expects the home screen, and the checks at the end read this folder.
        platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
        platform.preferences->setText(PreferenceKeys::savePath, received);
        const Config config = testConfig();
        App app(platform, config);
        // Declared after the App and before the view, so on every return, a failed check's
        // included, the view goes first, then the shutdown runs to its end, and only then is the
        // App destroyed.
        const auto shutdown = qScopeGuard([&] { QCoro::waitFor(app.shutdown()); });
        QQuickView view(&app.engine(), nullptr);
        view.resize(420, 820);
        app.start(view);
        view.show();
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view.contentItem(), QStringLiteral("homeScreen")),
                                 patience);
        // Answers the dialog shown: with its buttons, or with Enter and Escape.
        const auto answer = [&view, keys](bool yes) {
            if (!keys)
                return click(view, yes ? QStringLiteral("acceptButton")
                                       : QStringLiteral("declineButton"));
            // A key goes to the window and not to a button, so the dialog must be up first, or the
            // key would land on whatever has the focus. The false makes the caller's QVERIFY fail.
            if (!settledItem(view, QStringLiteral("acceptButton")))
                return false;
            QTest::keyClick(&view, yes ? Qt::Key_Return : Qt::Key_Escape);
            return true;
        };

        QProcess sender;
        // Errors and normal output end up in one stream, which is printed if the dialog stays open
        // below.
        sender.setProcessChannelMode(QProcess::MergedChannels);
        sender.start(QStringLiteral(WENDRIFT_CLI),
                     {QStringLiteral("--config-dir"), dir.filePath(QStringLiteral("sender")),
                      QStringLiteral("--name"), QStringLiteral("Laptop"), QStringLiteral("send"),
                      moviePath, notesPath, QStringLiteral("--to"),
                      QStringLiteral("127.0.0.1:%1").arg(config.ports.transfer)});
        QVERIFY(sender.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(shownItem(view, QStringLiteral("acceptButton")), patience);
        QCOMPARE(findItem(view.contentItem(), QStringLiteral("acceptTitle"))->property("text"),
                 QStringLiteral("Incoming Files (2)"));
        QVERIFY(answer(accept));

        // The App runs in this process, so the wait must keep its event loop turning;
        // QProcess::waitForFinished would block it, and the sender would wait for an App that
        // cannot answer.
        QTRY_VERIFY_WITH_TIMEOUT(sender.state() == QProcess::NotRunning, patience);
        const QString output = QString::fromUtf8(sender.readAll());
        QTRY_VERIFY2(!shownItem(view, QStringLiteral("acceptButton")), qPrintable(output));
        if (!accept) {
            QCOMPARE(sender.exitCode(), 1);
            QVERIFY(!findItem(view.contentItem(), QStringLiteral("receiveScreen")));
            // A folder that was never made counts as empty too.
            QVERIFY(QDir(received).isEmpty());
            return;
        }
        QCOMPARE(sender.exitCode(), 0);
        // The sender can exit before the screen has caught up, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(
            findItem(view.contentItem(), QStringLiteral("receiveTitle"))->property("text"),
            QVariant(QStringLiteral("Transfer Complete")), patience);
        QCOMPARE(findItem(view.contentItem(), QStringLiteral("receiveSubtitle"))->property("text"),
                 QVariant(QStringLiteral("2 of 2 files received")));
        QVERIFY(shownItem(view, QStringLiteral("doneButton")));
        QCOMPARE(readFile(received + QStringLiteral("/holiday.mov")), movie);
        QCOMPARE(readFile(received + QStringLiteral("/notes.txt")), notes);
        // Hidden files count too, so a leftover under a dotted name would make this more than 2.
        QCOMPARE(QDir(received).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // A further request is asked over the receive screen.
        QProcess second;
        // The same config folder as before, but one file, so the title changes from "Incoming
        // Files (2)" to the singular without a count.
        second.start(QStringLiteral(WENDRIFT_CLI),
                     {QStringLiteral("--config-dir"), dir.filePath(QStringLiteral("sender")),
                      QStringLiteral("send"), notesPath, QStringLiteral("--to"),
                      QStringLiteral("127.0.0.1:%1").arg(config.ports.transfer)});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(shownItem(view, QStringLiteral("acceptTitle")), patience);
        QCOMPARE(shownText(view, QStringLiteral("acceptTitle")),
                 QVariant(QStringLiteral("Incoming File")));
        QVERIFY(answer(false));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, patience);
        QCOMPARE(second.exitCode(), 1);
        QTRY_VERIFY(!shownItem(view, QStringLiteral("acceptTitle")));

        // "Done" goes back to the home screen, whose Receive tab no longer lists the files.
        QVERIFY(keys ? press(view, QStringLiteral("doneButton"))
                     : click(view, QStringLiteral("doneButton")));
        QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("receiveScreen")));
        QTRY_VERIFY(!shownItem(view, QStringLiteral("incomingList")));
    }
};

QTEST_MAIN(TestAppReceive)
#include "tst_app_receive.moc"
