// The coordinator's records and their history in the preference file.

#include "transfer_fixture.h"
#include "transfer_scripts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// A finished record as an earlier run would have stored it; the higher the number, the older.
TransferItemPtr finishedItem(int i) {
    // The number decides everything about a record. The status cycles by i % 3 and odd numbers are
    // received ones with a save path: h4 is a failed send with an error message, h7 a failed
    // receipt with both a message and a path.
    const TransferStatus statuses[] = {TransferStatus::completed, TransferStatus::failed,
                                       TransferStatus::cancelled};
    const TransferStatus status = statuses[i % 3];
    auto item = std::make_shared<TransferItem>(TransferItem::Fields{
        .id = QStringLiteral("h%1").arg(i),
        .fileName = QStringLiteral("file%1.txt").arg(i),
        .fileSize = 100 + i,
        .direction = i % 2 ? TransferDirection::receiving : TransferDirection::sending,
        .peerName = QStringLiteral("Peer"),
        .peerIp = QStringLiteral("10.0.0.2"),
        .status = status,
        .savePath = i % 2 ? std::optional<QString>(QStringLiteral("/saved/file%1.txt").arg(i))
                          : std::nullopt,
        .errorMessage =
            status == TransferStatus::failed
                ? std::optional<QString>(QStringLiteral("Transfer failed. Please try again."))
                : std::nullopt,
        .startTime = QDateTime::fromMSecsSinceEpoch(1700000000000 - i * 1000),
    });
    // This gives completed records an end time, taken at the moment of the call. Two calls with
    // the same number can thus differ in it, which is why the tests compare these records by
    // identifier.
    if (status == TransferStatus::completed)
        item->markCompleted();
    return item;
}

// One history entry is one record as compact JSON text.
QString jsonText(const TransferItemPtr &item) {
    return QString::fromUtf8(QJsonDocument(item->toJson()).toJson(QJsonDocument::Compact));
}

// Entry 0 comes first, so the list runs from the newest to the oldest.
QStringList finishedTexts(int count) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(jsonText(finishedItem(i)));
    return texts;
}

QStringList ids(const QList<TransferItemPtr> &items) {
    QStringList ids;
    for (const TransferItemPtr &item : items)
        ids.append(item->id);
    return ids;
}

// The upper end is excluded: expectedIds(0, 3) is h0, h1, h2.
QStringList expectedIds(int from, int to) {
    QStringList ids;
    for (int i = from; i < to; ++i)
        ids.append(QStringLiteral("h%1").arg(i));
    return ids;
}

// The identifiers of the history as it stands in the preference file on disk.
QStringList storedIds(const QString &preferenceFile) {
    QStringList ids;
    // A store opened just for this look, so the answer comes from the file and not from what a
    // device holds in memory.
    const JsonPreferenceStore store(preferenceFile);
    for (const QString &text :
         store.textList(PreferenceKeys::transferHistory).value_or(QStringList()))
        ids.append(
            QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("id")).toString());
    return ids;
}

// For comparisons where the order is not fixed. Duplicates collapse, so a count has to be checked
// separately.
QSet<QString> asSet(const QStringList &list) {
    return {list.begin(), list.end()};
}

QList<QJsonObject> jsonForms(const QList<TransferItemPtr> &items) {
    QList<QJsonObject> forms;
    for (const TransferItemPtr &item : items)
        forms.append(item->toJson());
    return forms;
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Declared after m_root and so destroyed before it: the device goes before its folder is
    // deleted.
    std::unique_ptr<Device> m_device;

    QString preferenceFile() const { return m_root.filePath(QStringLiteral("a/preferences.json")); }

    // Runs the event loop until the coroutine is done; on return the stored history has been
    // loaded.
    void initialize() {
        QCoro::waitFor(m_device->transfers.initialize(m_device->self(QStringLiteral("Alice"))));
    }

    // Writes the files anew at each call, so the sources always describe files that exist.
    QList<FileSource> threeFiles() const {
        QList<FileSource> files;
        for (const char *name : {"x.txt", "y.txt", "z.txt"})
            files.append(FileSource::fromPath(
                writeFile(m_root.filePath(QStringLiteral("a/") + QLatin1String(name)), name)));
        return files;
    }

private slots:
    // Called before each test, so each starts with a new device on folder "a". The device is not
    // initialized yet, which lets a test put a history in place first.
    void init() {
        QVERIFY(m_root.isValid());
        m_device = std::make_unique<Device>(m_root.filePath(QStringLiteral("a")));
    }

    // The device must go first, as it could otherwise still write to the folder being removed.
    // m_root itself stays for the next test.
    void cleanup() {
        m_device.reset();
        for (const QString &entry : entries(m_root.path()))
            QDir(m_root.filePath(entry)).removeRecursively();
    }

    // Only finished records are stored, the 100 newest of them. The list in memory keeps all
    // until an exchange has ended; soon after, it keeps what the history keeps and what is held
    // elsewhere (as a screen holds the records it shows).
    void storesTheNewestFinishedRecordsOnly() {
        // Stored ahead of initialize(), which is when the history is read.
        m_device->store.setTextList(PreferenceKeys::transferHistory, finishedTexts(150));
        initialize();
        QCOMPARE(ids(m_device->transfers.transfers()), expectedIds(0, 150));
        // Holding this pointer is part of the test: h120 lies beyond what the history keeps, so it
        // can stay in the list later only because someone still holds it.
        const TransferItemPtr shown = m_device->transfers.transfers().at(120);

        // Given no script, it does not answer, so the three records stay pending until the cancel.
        ScriptedReceiver silent;
        QList<TransferItemPtr> running;
        const auto ended = startSend(m_device->transfers, threeFiles(), loopbackPeer(silent.port()),
                                     running, this);
        QCOMPARE(statusNames(running), (QStringList{"pending", "pending", "pending"}));

        // Removing an unknown identifier still rewrites the file, which trims it to 100 entries.
        // Memory keeps all 150 + 3 records, and the pending ones are not stored because they are
        // unfinished.
        m_device->transfers.removeTransfer(QStringLiteral("no such record"));
        QCOMPARE(m_device->transfers.transfers().size(), 153);
        QCOMPARE(storedIds(preferenceFile()), expectedIds(0, 100));

        // Once the send has ended its records are the newest finished ones.
        m_device->transfers.cancelCurrentSend();
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);
        QCOMPARE(statusNames(running), (QStringList{"cancelled", "cancelled", "cancelled"}));
        // The three cancelled records push out the oldest three: 3 + 97 makes 100, so h97 to h99
        // drop off.
        QCOMPARE(storedIds(preferenceFile()), ids(running) + expectedIds(0, 97));
        // The list in memory is trimmed a little later than the file, hence the wait. It ends with
        // 101 records: the stored 100 and the held h120.
        QTRY_COMPARE_WITH_TIMEOUT(ids(m_device->transfers.transfers()),
                                  ids(running) + expectedIds(0, 97) + QStringList{shown->id},
                                  patience);
    }

    // The token decides at once; the records follow when the send notices.
    void isSendingEndsWithTheCancel() {
        initialize();
        ScriptedReceiver silent;
        QList<TransferItemPtr> running;
        const auto ended = startSend(m_device->transfers, threeFiles(), loopbackPeer(silent.port()),
                                     running, this);
        // Once the header has arrived the send is truly under way, so the cancel hits a running
        // exchange and not one still connecting.
        QTRY_VERIFY_WITH_TIMEOUT(silent.header.has_value(), patience);
        QVERIFY(m_device->transfers.isSending());

        m_device->transfers.cancelCurrentSend();
        QVERIFY(!m_device->transfers.isSending());
        // No event loop has run since the cancel, so the send has had no chance to notice it.
        QCOMPARE(statusNames(running), (QStringList{"pending", "pending", "pending"}));
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);
        QCOMPARE(statusNames(running), (QStringList{"cancelled", "cancelled", "cancelled"}));
        QVERIFY(!m_device->transfers.isSending());
    }

    // Three kinds of damage: text that is no JSON, JSON that is not an object, and an object whose
    // status fromJson refuses.
    void malformedEntriesAreSkipped() {
        QStringList texts = finishedTexts(3);
        QJsonObject badStatus = finishedItem(9)->toJson();
        badStatus.insert(QStringLiteral("status"), QStringLiteral("done"));
        texts.insert(1, QStringLiteral("not json"));
        texts.insert(3, QStringLiteral("[1,2]"));
        // After the inserts the order is h0, bad, h1, bad, bad, h2, so damaged entries stand
        // between sound ones and next to each other.
        texts.insert(4, QString::fromUtf8(QJsonDocument(badStatus).toJson(QJsonDocument::Compact)));
        m_device->store.setTextList(PreferenceKeys::transferHistory, texts);

        // Expected warnings have to be announced before initialize() emits them, and the test
        // fails if one does not come. The escape is needed as "[1,2]" would otherwise be read as a
        // character class.
        for (const QString &bad : {texts[1], texts[3], texts[4]})
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QStringLiteral("^\\[History\\] error decoding item ") +
                                   QRegularExpression::escape(bad)));
        initialize();
        QCOMPARE(ids(m_device->transfers.transfers()), expectedIds(0, 3));
    }

    // A first run with no stored history still announces its empty list, and does so once.
    void missingHistoryNotifiesOnce() {
        QVERIFY(!m_device->store.contains(PreferenceKeys::transferHistory));
        QSignalSpy changed(&m_device->transfers, &FileTransferService::changed);
        initialize();
        QVERIFY(m_device->transfers.transfers().isEmpty());
        QCOMPARE(changed.count(), 1);
    }

    void secondInitializeDoesNothing() {
        m_device->store.setTextList(PreferenceKeys::transferHistory, finishedTexts(2));
        initialize();
        // Kept to show that the server was not started again on another port.
        const quint16 port = m_device->transfers.serverPort();
        QSignalSpy changed(&m_device->transfers, &FileTransferService::changed);

        // The second call brings a different name, so if it were taken up the change would show.
        QCoro::waitFor(
            m_device->transfers.initialize(m_device->self(QStringLiteral("Somebody else"))));
        QCOMPARE(m_device->transfers.selfInfo()->name, QStringLiteral("Alice"));
        QCOMPARE(m_device->transfers.serverPort(), port);
        QCOMPARE(m_device->transfers.transfers().size(), 2);
        QCOMPARE(changed.count(), 0);
    }

    // What one run stored, the next run reads back, for sent and received records alike.
    void restartReadsBackWhatWasStored() {
        auto receiver = std::make_unique<Device>(m_root.filePath(QStringLiteral("b")));
        initialize();
        QCoro::waitFor(receiver->transfers.initialize(receiver->self(QStringLiteral("Bob"))));
        // The handler below reads this through a reference at the moment a request arrives, so it
        // must be set before each send starts.
        bool accept = true;
        QList<IncomingRequestPtr> requests;
        connect(&receiver->transfers, &FileTransferService::incomingRequest, this,
                [&](const IncomingRequestPtr &request) {
                    requests.append(request);
                    accept ? request->accept() : request->reject();
                });
        for (bool answer : {true, false}) {
            accept = answer;
            QList<TransferItemPtr> sent;
            const auto ended = startSend(m_device->transfers, threeFiles().mid(0, 2),
                                         receiver->self(QStringLiteral("Bob")), sent, this);
            QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);
        }
        QCOMPARE(requests.size(), 2);
        // The end of the send does not mean that the receiving side is done, so that is waited for
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(requests[0]->isFinished() && requests[1]->isFinished(), patience);
        // The refused request left no records with the receiver; on the sending side below it
        // shows as two failed ones, listed first because they are newer.
        QCOMPARE(statusNames(receiver->transfers.transfers()),
                 (QStringList{"completed", "completed"}));
        QCOMPARE(statusNames(m_device->transfers.transfers()),
                 (QStringList{"failed", "failed", "completed", "completed"}));

        const QList<QJsonObject> sentBefore = jsonForms(m_device->transfers.transfers());
        const QList<QJsonObject> receivedBefore = jsonForms(receiver->transfers.transfers());
        // Both devices are destroyed before new ones open the same folders, so the second run can
        // know only what reached the disk.
        m_device.reset();
        receiver.reset();

        m_device = std::make_unique<Device>(m_root.filePath(QStringLiteral("a")));
        receiver = std::make_unique<Device>(m_root.filePath(QStringLiteral("b")));
        initialize();
        QCoro::waitFor(receiver->transfers.initialize(receiver->self(QStringLiteral("Bob"))));
        // Whole JSON forms are compared, so the order, times, paths and messages must survive as
        // well as the identifiers.
        QCOMPARE(jsonForms(m_device->transfers.transfers()), sentBefore);
        QCOMPARE(jsonForms(receiver->transfers.transfers()), receivedBefore);
    }

    // Removing rewrites the stored history, even when nothing matched.
    void removeTransferRewritesTheHistory() {
        QStringList texts = finishedTexts(2);
        // The file starts as h0, garbage, h1: three entries, two of them readable.
        texts.insert(1, QStringLiteral("garbage"));
        m_device->store.setTextList(PreferenceKeys::transferHistory, texts);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^\\[History\\] error decoding item garbage")));
        initialize();
        QSignalSpy changed(&m_device->transfers, &FileTransferService::changed);

        // Nothing matches, yet the file is written again from the list in memory. That drops the
        // garbage entry, so the count on disk goes from 3 to 2.
        m_device->transfers.removeTransfer(QStringLiteral("unknown"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ids(m_device->transfers.transfers()), expectedIds(0, 2));
        QCOMPARE(
            JsonPreferenceStore(preferenceFile()).textList(PreferenceKeys::transferHistory)->size(),
            2);

        m_device->transfers.removeTransfer(QStringLiteral("h0"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(ids(m_device->transfers.transfers()), QStringList{"h1"});
        QCOMPARE(storedIds(preferenceFile()), QStringList{"h1"});
    }

    // Two processes on one preference file, as a receiver beside a sender: each keeps what the
    // other stored, each sees the other's changes without a restart, and a clear in one leaves
    // what the other stores after it.
    void twoProcessesShareOneHistory() {
        const QString shared = m_root.filePath(QStringLiteral("shared.json"));
        // The third argument points both devices at one preference file, while each keeps a folder
        // of its own.
        Device alice(m_root.filePath(QStringLiteral("alice")), testConfig(), shared);
        Device bob(m_root.filePath(QStringLiteral("bob")), testConfig(), shared);
        QCoro::waitFor(alice.transfers.initialize(alice.self(QStringLiteral("Alice"))));
        QCoro::waitFor(bob.transfers.initialize(bob.self(QStringLiteral("Bob"))));
        QList<IncomingRequestPtr> requests;
        connect(&bob.transfers, &FileTransferService::incomingRequest, this,
                [&](const IncomingRequestPtr &request) {
                    requests.append(request);
                    request->accept();
                });
        QList<TransferItemPtr> sent;
        auto ended =
            startSend(alice.transfers, threeFiles(), bob.self(QStringLiteral("Bob")), sent, this);
        // The size is tested before last() is called, since the list is still empty in the first
        // rounds of the wait.
        QTRY_VERIFY_WITH_TIMEOUT(*ended && requests.size() == 1 && requests.last()->isFinished(),
                                 patience);
        QCOMPARE(statusNames(sent), QStringList(3, QStringLiteral("completed")));
        const QStringList first = ids(sent);
        // Alice's records may reach Bob's list from the shared file before this looks.
        QList<TransferItemPtr> bobs = bob.transfers.transfers();
        bobs.removeIf([](const TransferItemPtr &item) {
            return item->direction != TransferDirection::receiving;
        });
        const QStringList received = ids(bobs);
        QCOMPARE(received.size(), 3);
        // Three records from each side. They are compared as sets, as the order in which the two
        // devices write is not fixed.
        QTRY_COMPARE_WITH_TIMEOUT(asSet(storedIds(shared)), asSet(first + received), patience);
        // Each list grows to 6: a device's own three records plus the other's three, picked up
        // from the file.
        QTRY_COMPARE_WITH_TIMEOUT(alice.transfers.transfers().size(), 6, patience);
        QTRY_COMPARE_WITH_TIMEOUT(bob.transfers.transfers().size(), 6, patience);

        alice.transfers.clearAll();
        // Waited for before sending again, so that Bob's list holds nothing of the first exchange
        // when the second begins.
        QTRY_VERIFY_WITH_TIMEOUT(bob.transfers.transfers().isEmpty(), patience);
        ended = startSend(alice.transfers, threeFiles().mid(0, 1), bob.self(QStringLiteral("Bob")),
                          sent, this);
        QTRY_VERIFY_WITH_TIMEOUT(*ended && requests.size() == 2 && requests.last()->isFinished(),
                                 patience);
        // startSend refills the list it is given, so it now holds just the record of the second
        // send.
        QCOMPARE(statusNames(sent), QStringList{QStringLiteral("completed")});
        // One file makes two records, Alice's sent one and Bob's received one.
        QTRY_COMPARE_WITH_TIMEOUT(storedIds(shared).size(), 2, patience);
        QVERIFY(storedIds(shared).contains(sent.first()->id));
        QTRY_COMPARE_WITH_TIMEOUT(asSet(ids(bob.transfers.transfers())), asSet(storedIds(shared)),
                                  patience);
    }

    // A new device name reaches this device's record and discovery; anything else that
    // changes in the settings leaves them alone.
    void deviceNameChangeReachesSelfAndDiscovery() {
        m_device->settings.setDeviceName(QStringLiteral("Alice"));
        initialize();

        // The change takes effect within the call: the checks that follow run without waiting.
        m_device->settings.setDeviceName(QStringLiteral("Alice's laptop"));
        QCOMPARE(m_device->transfers.selfInfo()->name, QStringLiteral("Alice's laptop"));
        QCOMPARE(m_device->discovery.selfDevice()->name, QStringLiteral("Alice's laptop"));

        // A marker planted in discovery alone. If either setting below caused the name to be
        // pushed again, it would overwrite "probe".
        m_device->discovery.updateSelf(
            m_device->discovery.selfDevice()->copyWith({.name = QStringLiteral("probe")}));
        m_device->settings.setDeviceName(QStringLiteral("Alice's laptop"));
        m_device->settings.setThemeMode(ThemeMode::light);
        QCOMPARE(m_device->discovery.selfDevice()->name, QStringLiteral("probe"));
        QCOMPARE(m_device->transfers.selfInfo()->name, QStringLiteral("Alice's laptop"));

        ScriptedReceiver receiver;
        // Gives the send an answer so that it can end; its outcome is not checked, only the header
        // it sent.
        receiver.onHeader = QByteArray(1, 0);
        QList<TransferItemPtr> sent;
        const auto ended =
            startSend(m_device->transfers, threeFiles(), loopbackPeer(receiver.port()), sent, this);
        QTRY_VERIFY_WITH_TIMEOUT(*ended, patience);
        // The new name also goes out with the next send, not just into the local records.
        QCOMPARE(receiver.header->senderName, QStringLiteral("Alice's laptop"));
    }
};

QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
