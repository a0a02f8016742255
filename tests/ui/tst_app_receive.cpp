// Receiving through the real app: a separate wendrift-cli process sends two files over
// loopback, the user answers in the accept dialog, and the receive screen follows the files
// to the end. Accepted files arrive byte for byte; a declined request leaves nothing.
#include "app.h"
#include "app_services.h"
#include "ui_fixture.h"

#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>

using namespace wendrift;
using namespace wendrift::test;

namespace {

constexpr int patience = 20000;

QQuickItem *shownItem(QQuickView &view, const QString &objectName) {
    QQuickItem *item = findItem(view.contentItem(), objectName);
    return item && item->isVisible() ? item : nullptr;
}

// The item once it is shown and has stopped moving: dialogs and screens slide and grow into
// place, and a click aimed while they move lands beside them.
QQuickItem *settledItem(QQuickView &view, const QString &objectName) {
    QRectF last;
    for (int waited = 0; waited < patience; waited += 100) {
        QQuickItem *item = shownItem(view, objectName);
        if (item) {
            const QRectF now = item->mapRectToScene(item->boundingRect());
            if (now == last)
                return item;
            last = now;
        }
        QTest::qWait(100);
    }
    return nullptr;
}

// As a user clicks: the pointer comes to the middle of the item first.
void click(QQuickView &view, const QString &objectName) {
    QQuickItem *item = settledItem(view, objectName);
    QVERIFY2(item, qPrintable(objectName));
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(&view, centre);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre);
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          size / qsizetype(sizeof(quint32)));
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAppReceive : public QObject {
    Q_OBJECT

private slots:
    void receiveThroughTheDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::addRow("accepted") << true;
        QTest::addRow("declined") << false;
    }

    void receiveThroughTheDialog() {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("received"));
        const QByteArray movie = randomBytes(6 * 1024 * 1024);
        const QByteArray notes = QByteArrayLiteral("Meet at noon.\n");
        const QString moviePath = dir.filePath(QStringLiteral("holiday.mov"));
        const QString notesPath = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(moviePath, movie));
        QVERIFY(writeFile(notesPath, notes));

        const PlatformServices platform = platformIn(dir);
        platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
        platform.preferences->setText(PreferenceKeys::savePath, received);
        const Config config = testConfig();
        App app(platform, config);
        QQuickView view(&app.engine(), nullptr);
        view.resize(420, 820);
        app.start(view);
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view.contentItem(), QStringLiteral("homeScreen")),
                                 patience);

        QProcess sender;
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
        click(view, accept ? QStringLiteral("acceptButton") : QStringLiteral("declineButton"));

        QTRY_VERIFY_WITH_TIMEOUT(sender.state() == QProcess::NotRunning, patience);
        const QString output = QString::fromUtf8(sender.readAll());
        QTRY_VERIFY2(!shownItem(view, QStringLiteral("acceptButton")), qPrintable(output));
        if (!accept) {
            QCOMPARE(sender.exitCode(), 1);
            QVERIFY(!findItem(view.contentItem(), QStringLiteral("receiveScreen")));
            QVERIFY(QDir(received).isEmpty());
            return;
        }
        QCOMPARE(sender.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(
            findItem(view.contentItem(), QStringLiteral("receiveTitle"))->property("text"),
            QVariant(QStringLiteral("Transfer Complete")), patience);
        QCOMPARE(findItem(view.contentItem(), QStringLiteral("receiveSubtitle"))->property("text"),
                 QVariant(QStringLiteral("2 of 2 files received")));
        QVERIFY(shownItem(view, QStringLiteral("doneButton")));
        QCOMPARE(readFile(received + QStringLiteral("/holiday.mov")), movie);
        QCOMPARE(readFile(received + QStringLiteral("/notes.txt")), notes);
        QCOMPARE(QDir(received).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // A further request is asked over the receive screen.
        QProcess second;
        second.start(QStringLiteral(WENDRIFT_CLI),
                     {QStringLiteral("--config-dir"), dir.filePath(QStringLiteral("sender")),
                      QStringLiteral("send"), notesPath, QStringLiteral("--to"),
                      QStringLiteral("127.0.0.1:%1").arg(config.ports.transfer)});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(shownItem(view, QStringLiteral("acceptTitle")), patience);
        QCOMPARE(shownItem(view, QStringLiteral("acceptTitle"))->property("text"),
                 QVariant(QStringLiteral("Incoming File")));
        click(view, QStringLiteral("declineButton"));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, patience);
        QCOMPARE(second.exitCode(), 1);
        QTRY_VERIFY(!shownItem(view, QStringLiteral("acceptTitle")));

        // "Done" goes back to the home screen, whose Receive tab no longer lists the files.
        click(view, QStringLiteral("doneButton"));
        QTRY_VERIFY(!findItem(view.contentItem(), QStringLiteral("receiveScreen")));
        QTRY_VERIFY(!shownItem(view, QStringLiteral("incomingList")));
    }
};

QTEST_MAIN(TestAppReceive)
#include "tst_app_receive.moc"
