// The send screen's state: the file list's selection rules, the files chosen through the
// file dialog (a scripted one: the machine has no person to answer a real one), dropped from
// real folders and handed in by the home screen, and real sends to a second device on
// loopback that accepts, declines, or is cancelled.
#include "controllers/send_controller.h"
#include "models/file_list_model.h"
#include "models/transfer_list_model.h"
#include "ui_fixture.h"

#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// Makes the model tester report a broken model rule as a failure of the running test, through Qt
// Test, so a bad row signal fails the data row that caused it.
constexpr auto reportFailures = QAbstractItemModelTester::FailureReportingMode::QtTest;

// The file dialog as a script: each opening answers the files set beforehand, at once or,
// while held, when the test releases it.
class ScriptedPicker : public QObject, public FilePicker {
    Q_OBJECT
public:
    // Without `held` this coroutine never suspends: the files are ready when the call returns, so
    // a test may check the result of a pick without running the event loop. With `held` it waits
    // for released(), and `answer` is read only after that.
    QCoro::Task<QList<FileSource>> pickFiles() override {
        // Counted before the wait, so a dialog that is still open is counted too; this is how a
        // test sees that a second opening was refused.
        ++openings;
        if (held)
            co_await qCoro(this, &ScriptedPicker::released);
        // A copy: QCoro would move from a member that is returned as it is.
        QList<FileSource> files = answer;
        co_return files;
    }
    // Nothing to clear: the answers are files in the test's own folder, which QTemporaryDir
    // removes.
    void clearTemporaryFiles() override {}

    QList<FileSource> answer;
    // Read once, as the dialog opens. Setting it back to false does not let a waiting dialog go;
    // only released() does.
    bool held = false;
    int openings = 0;

signals:
    void released();
};

// Real files in a folder of the test; a name may hold a sub-folder ("sub/b.txt").
struct Files {
    Files() = default;

    // Only joins the names, so it also answers for a file that was never made, such as the missing
    // item of the drop test.
    QString pathOf(const QString &name) const { return dir.filePath(name); }

    // Writes the file (its content is its name) and answers it as the dialog would.
    FileSource make(const QString &name) const {
        // Making a name again rewrites the same file and answers a second source with the same
        // path. That is how the tests get one file listed twice.
        const QString path = pathOf(name);
        // A name such as "sub/b.txt" needs its folder first, or the open below would fail; for a
        // plain name the folder is there already and nothing changes.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(name.toUtf8());
        // Closing flushes the buffered bytes, so the file has its full size on disk before a
        // source is made from it.
        file.close();
        return FileSource::fromPath(path);
    }

    // Keeps the order and the duplicates of the names, which the tests for doubled files depend
    // on.
    QList<FileSource> make(const QStringList &names) const {
        QList<FileSource> files;
        for (const QString &name : names)
            files.append(make(name));
        return files;
    }

    // Removed with its content when this goes, so a test declares its Files before the bench and
    // the screen: locals are destroyed in reverse order, and the files outlast whatever still
    // reads them.
    QTemporaryDir dir;
};

// The names carry no folder ("folder/x.txt" gives "x.txt"), so two files of different folders can
// look alike here; pathsOf() tells them apart.
QStringList namesOf(const QList<FileSource> &files) {
    QStringList names;
    for (const FileSource &file : files)
        names.append(file.name);
    return names;
}

// A source without a path gives an empty string instead of being left out, so positions in this
// list still match those in the file list.
QStringList pathsOf(const QList<FileSource> &files) {
    QStringList paths;
    for (const FileSource &file : files)
        paths.append(file.path.value_or(QString()));
    return paths;
}

// Asks each row through its role, as a view does, and not through the model's own count, so a test
// can hold the two against each other. The rows come in ascending order.
QList<int> selectedRows(const FileListModel &model) {
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row), FileListModel::SelectedRole).toBool())
            rows.append(row);
    }
    return rows;
}

// A snapshot: the items change while a send runs, so a test calls this only after waiting for the
// state it wants to check.
QStringList statusesOf(const QList<TransferItemPtr> &items) {
    QStringList statuses;
    for (const TransferItemPtr &item : items)
        statuses.append(toString(item->status));
    return statuses;
}

QStringList fileNamesOf(const QList<TransferItemPtr> &items) {
    QStringList names;
    for (const TransferItemPtr &item : items)
        names.append(item->fileName);
    return names;
}

// This device with a scripted file dialog, and the send screen over it.
struct SendBench {
    SendBench() : registry(device.core, device.shareIntent, platformWith(device, picker)) {}

    // Static because it runs while the bench is still being built: it works on what it is handed,
    // not on members by way of a half-made object. The picker comes as a shared pointer, so the
    // bench keeps hold of the same object the services use and can script it later.
    static PlatformServices platformWith(const ServicesFixture &fixture,
                                         std::shared_ptr<ScriptedPicker> picker) {
        return PlatformServices{.preferences = fixture.store,
                                .networkInfo = fixture.network,
                                .standardFolders = fixture.folders,
                                .filePicker = std::move(picker)};
    }

    // A send screen for the peer, opened with these files.
    std::unique_ptr<SendController> screen(const DeviceInfo &peer,
                                           const QList<FileSource> &initial = {}) {
        // The peer and the files are in place before attach() hands over the services. The caller
        // owns the screen and can destroy it in the middle of a test, which is how a closed screen
        // is played.
        auto controller = std::make_unique<SendController>();
        controller->setPeer(DeviceRecord(peer));
        controller->setInitialFiles(FileSelection(initial));
        controller->attach(registry);
        return controller;
    }

    // The order of these three members matters. The constructor builds `registry` from `device`
    // and `picker`, and members are initialised in the order they are declared, so `registry` has
    // to stay last. On the way out it is also the first to go, while the other two still exist.
    ServicesFixture device;
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    AppServices registry;
};

// A peer for tests that never send: nothing has to listen at this address.
DeviceInfo officeLaptop() {
    return DeviceInfo{.id = QStringLiteral("peer"),
                      .name = QStringLiteral("Office Laptop"),
                      .ip = QStringLiteral("192.168.1.216"),
                      .port = 45679,
                      .isReceiving = true,
                      .platform = QStringLiteral("windows")};
}

// A second device on loopback that answers every request as told.
struct Receiver {
    // The handler keeps `this`, so a Receiver must stay where it was built and is never copied or
    // moved. It stores the request before answering, which lets a test wait for `request` and
    // answer it by hand. `accepts` is fixed here, but `answersAtOnce` is read when a request
    // arrives, so a test can still change it after construction.
    explicit Receiver(bool accepts) {
        QObject::connect(&fixture.transfers, &FileTransferService::incomingRequest,
                         &fixture.transfers, [this, accepts](const IncomingRequestPtr &request) {
                             this->request = request;
                             if (answersAtOnce)
                                 accepts ? request->accept() : request->reject();
                         });
    }

    // Call this after the fixture has started: the configured port is 0, and the real one is known
    // only once the server listens. The id and name are the same for every Receiver, so a test
    // with several has to give each its own.
    DeviceInfo target() const {
        return DeviceInfo{.id = QStringLiteral("receiver"),
                          .name = QStringLiteral("Ben"),
                          .ip = QStringLiteral("127.0.0.1"),
                          .port = fixture.transfers.serverPort(),
                          .isReceiving = true,
                          .platform = QStringLiteral("linux")};
    }

    // A file that cannot be opened reads as empty, so a test can poll this until the content
    // arrives. Files made by the tests hold their own name, so an empty answer is never mistaken
    // for a finished one.
    QByteArray received(const QString &name) const {
        QFile file(QDir(fixture.saveFolder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A port of the kernel's choosing, taken as it listens: a port probed free beforehand may
    // be taken by another test in between.
    static Config anyPort() {
        Config config = testConfig();
        config.ports.transfer = 0;
        return config;
    }

    ServicesFixture fixture{std::make_shared<NoNetwork>(), anyPort()};
    // Null until a request arrives, then the latest one; the tests wait for it to be set.
    IncomingRequestPtr request;
    // When false, the request stays open until the test accepts it, which keeps the sender in its
    // sending phase for as long as the test needs.
    bool answersAtOnce = true;
};

} // namespace

// Each test slot runs once for every row of its "_data" namesake, or once if it has none. Files,
// devices and screens are locals of the slot, so nothing carries over from one row to the next.
class TestSendScreen : public QObject {
    Q_OBJECT

private slots:
    // ---- The file list's selection -----------------------------------------------------

    void fileListSelection_data() {
        QTest::addColumn<QStringList>("files"); // the same name is the same path
        // Each action is a word, with a row after a space where it needs one: "tap 1" is a plain
        // tap on the second row, "ctrl 1" a modified one. The test applies them in order.
        QTest::addColumn<QStringList>("actions");
        // Row numbers as they stand after the last action, so they already include the shift
        // caused by removed rows.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QString>("message"); // of the last removeSelected
        QTest::addColumn<QString>("selectionText");

        const QStringList abc{"a", "b", "c"};
        QTest::addRow("plain tap selects the row alone")
            << abc << QStringList{"tap 1"} << QList<int>{1} << abc << ""
            << "· 1 selected";
        // A plain tap switches a row off only when it is the sole selected one; with others
        // selected it narrows the selection to that row, as a later case shows.
        QTest::addRow("second plain tap on it empties the selection")
            << abc << QStringList{"tap 1", "tap 1"} << QList<int>{} << abc << ""
            << "";
        QTest::addRow("plain tap on another row moves the selection")
            << abc << QStringList{"tap 0", "tap 2"} << QList<int>{2} << abc << ""
            << "· 1 selected";
        // The selection goes {0}, {0, 1}, then {1}: row 1 was selected already, but not alone, so
        // the plain tap keeps it instead of switching it off.
        QTest::addRow("plain tap on one of several selected keeps it alone")
            << abc << QStringList{"tap 0", "ctrl 1", "tap 1"} << QList<int>{1} << abc << ""
            << "· 1 selected";
        // The selection goes {0}, {0, 2}, {0, 1, 2}, then {1, 2}: a modified tap flips its own row
        // and no other.
        QTest::addRow("modified taps add and take out, leaving the others")
            << abc << QStringList{"tap 0", "ctrl 2", "ctrl 1", "ctrl 0"} << QList<int>{1, 2} << abc
            << ""
            << "· 2 selected";
        QTest::addRow("remove selected answers how many, and nothing stays selected")
            << abc << QStringList{"tap 0", "ctrl 2", "removeSelected"} << QList<int>{}
            << QStringList{"b"} << "2 files removed"
            << "";
        QTest::addRow("remove selected with one selected")
            << abc << QStringList{"tap 1", "removeSelected"} << QList<int>{}
            << QStringList{"a", "c"} << "1 file removed"
            << "";
        QTest::addRow("remove selected without a selection removes nothing")
            << abc << QStringList{"removeSelected"} << QList<int>{} << abc << ""
            << "";
        // Rows 0 and 2 are selected when "a" is removed. Its selection goes with it, and "c" moves
        // from row 2 to row 1 still selected, hence {1}. The message stays empty, as only
        // removeSelected() gives one here.
        QTest::addRow("a row's own removal keeps the other selected rows")
            << abc << QStringList{"tap 0", "ctrl 2", "removeRow 0"} << QList<int>{1}
            << QStringList{"b", "c"} << ""
            << "· 1 selected";
        // The selection has to follow the file and not the number: "c" is selected at row 2 and
        // must be found at row 1 once "a" is gone. A model that kept bare row numbers would point
        // past the end.
        QTest::addRow("removing an unselected row keeps the selection on its file")
            << abc << QStringList{"tap 2", "removeRow 0"} << QList<int>{1} << QStringList{"b", "c"}
            << ""
            << "· 1 selected";
        QTest::addRow("select all, then remove them all")
            << abc << QStringList{"selectAll", "removeSelected"} << QList<int>{} << QStringList{}
            << "3 files removed"
            << "";
        // Both "a" rows have the same path, yet only row 1 was tapped and row 0 stays unselected.
        // A selection kept by path would mark both.
        QTest::addRow("one file twice is two rows, selected apart")
            << QStringList{"a", "a", "b"} << QStringList{"tap 1", "ctrl 2"} << QList<int>{1, 2}
            << QStringList{"a", "a", "b"} << ""
            << "· 2 selected";
        // With three files the valid rows are 0 to 2. A plain tap on row 3 must not even clear the
        // selection, so row 0 is still selected at the end.
        QTest::addRow("rows out of range are ignored")
            << abc << QStringList{"tap 0", "tap 3", "ctrl -1", "removeRow 3"} << QList<int>{0}
            << abc << ""
            << "· 1 selected";
    }

    void fileListSelection() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, actions);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, remaining);
        QFETCH(QString, message);
        QFETCH(QString, selectionText);
        const Files disk;
        FileListModel model;
        // Attached before the model is filled, so the signals of replace() are checked as well as
        // those of the actions.
        QAbstractItemModelTester tester(&model, reportFailures);
        model.replace(disk.make(files));

        QString lastMessage;
        for (const QString &action : std::as_const(actions)) {
            const QStringList words = action.split(QLatin1Char(' '));
            // Actions without a row give 0 here, since value() answers an empty string past the
            // end and toInt() turns that into 0; their branches do not use it.
            const int row = words.value(1).toInt();
            // The last branch takes any word not named before it as removeSelected, so a new kind
            // of action needs its own branch ahead of that one.
            if (words[0] == u"tap")
                model.tap(row, false);
            else if (words[0] == u"ctrl")
                model.tap(row, true);
            else if (words[0] == u"removeRow")
                model.removeRow(row);
            else if (words[0] == u"selectAll")
                model.selectAll();
            else
                lastMessage = model.removeSelected();
        }

        // The selection is checked from three sides, the rows' roles, the count and the text,
        // because each could go stale by itself after a removal.
        QCOMPARE(selectedRows(model), selected);
        QCOMPARE(model.selectedCount(), selected.size());
        QCOMPARE(model.selectionText(), selectionText);
        QCOMPARE(namesOf(model.files()), remaining);
        QCOMPARE(model.rowCount(), remaining.size());
        QCOMPARE(lastMessage, message);
    }

    void fileListTexts_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QStringList>("sizeLabels");
        QTest::addRow("one file") << QStringList{"a.txt"} << "1 file" << QStringList{"5 B"};
        // The size is the length of the whole name given, since that is what make() writes:
        // "a.txt" is 5 bytes and "sub/longer-name.txt" is 19, its folder part included.
        QTest::addRow("two files") << QStringList{"a.txt", "sub/longer-name.txt"} << "2 files"
                                   << QStringList{"5 B", "19 B"};
    }

    void fileListTexts() {
        QFETCH(QStringList, files);
        QFETCH(QString, countText);
        QFETCH(QStringList, sizeLabels);
        const Files disk;
        FileListModel model;
        model.replace(disk.make(files));
        QCOMPARE(model.countText(), countText);
        QStringList labels;
        for (int row = 0; row < model.rowCount(); ++row)
            labels.append(model.data(model.index(row), FileListModel::SizeLabelRole).toString());
        QCOMPARE(labels, sizeLabels);
        QCOMPARE(model.data(model.index(0), FileListModel::NameRole).toString(),
                 QFileInfo(files[0]).fileName());
    }

    // ---- Choosing files ------------------------------------------------------------------

    // Files handed in first, then one pick: a tap on the zone replaces the selection, "Add
    // More" appends what is not listed yet; a dialog closed without files changes nothing.
    void pickFiles_data() {
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("expected");

        // The pick brings nothing here, so the expected list is what was handed in. "b" stays
        // twice: files handed in are not compared with each other.
        QTest::addRow("handed-in files are all taken, in order")
            << QStringList{"b", "a", "b"} << true << QStringList{} << QStringList{"b", "a", "b"};
        QTest::addRow("a tap replaces the selection")
            << QStringList{"a", "b"} << false << QStringList{"c", "a"} << QStringList{"c", "a"};
        // "b" and "a" are listed already and drop out of the pick; "c" and "d" follow the old
        // files in the order they were picked.
        QTest::addRow("add more leaves out files already listed")
            << QStringList{"a", "b"} << true << QStringList{"b", "c", "a", "d"}
            << QStringList{"a", "b", "c", "d"};
        // Picked files are compared with the list as it was before the pick, not with each other,
        // so both "c" entries get in.
        QTest::addRow("add more keeps a file picked twice at once")
            << QStringList{"a"} << true << QStringList{"c", "c"} << QStringList{"a", "c", "c"};
        // An empty pick must not count as a replacement, even though the tap on the zone asks for
        // one; otherwise closing the dialog would empty the list.
        QTest::addRow("a cancelled dialog changes nothing")
            << QStringList{"a", "b"} << false << QStringList{} << QStringList{"a", "b"};
        QTest::addRow("a first pick into an empty screen")
            << QStringList{} << false << QStringList{"a"} << QStringList{"a"};
    }

    void pickFiles() {
        QFETCH(QStringList, initial);
        QFETCH(bool, append);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, expected);
        const Files disk;
        SendBench bench;
        const auto screen = bench.screen(officeLaptop(), disk.make(initial));
        // Everything is selected beforehand so that the last check can tell the outcomes apart.
        // From "a", "b", adding more leaves 2 selected although the list has grown to 4, a
        // cancelled dialog leaves 2 as well, and a replacement leaves 0.
        screen->files()->selectAll();
        // Made in the same folder as the first files, so a name found in both lists is the same
        // path, which is what the controller has to recognise.
        bench.picker->answer = disk.make(picked);

        screen->pickFiles(append);

        QCOMPARE(bench.picker->openings, 1);
        QStringList expectedPaths;
        for (const QString &name : std::as_const(expected))
            expectedPaths.append(disk.pathOf(name));
        QCOMPARE(pathsOf(screen->files()->files()), expectedPaths);
        // A replaced list starts without a selection; an added-to one keeps it.
        const bool replaced = !append && !picked.isEmpty();
        QCOMPARE(screen->files()->selectedCount(), replaced ? 0 : qsizetype(initial.size()));
    }

    // The dialog is answered after the screen has closed: nothing is touched. While it is
    // open, a second opening is refused.
    void dialogAnsweredAfterClosing() {
        const Files disk;
        SendBench bench;
        bench.picker->held = true;
        bench.picker->answer = disk.make(QStringList{"late.txt"});
        auto screen = bench.screen(officeLaptop());
        screen->pickFiles(false);
        // The first dialog is still held open, so this call must return without reaching the
        // picker.
        screen->pickFiles(true);
        QCOMPARE(bench.picker->openings, 1);

        screen.reset();
        // The picker's coroutine resumes although the screen that awaited it is gone. Running the
        // event loop afterwards lets queued work finish here, so a touch of the dead screen would
        // show within this test.
        emit bench.picker->released();
        QCoreApplication::processEvents();

        // A new screen over the same services picks normally: the abandoned dialog leaves nothing
        // behind that blocks the next one. The picker still holds "late.txt", and no longer being
        // held it answers at once.
        screen = bench.screen(officeLaptop());
        bench.picker->held = false;
        screen->pickFiles(true);
        QCOMPARE(namesOf(screen->files()->files()), QStringList{"late.txt"});
    }

    // Dropped files and folders are added after those listed, leaving out paths already
    // listed; a drop that finds nothing changes nothing. Items that cannot be read are told.
    void dropFiles_data() {
        QTest::addColumn<QStringList>("dropped"); // names in the test's folder
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("notices");

        // Each row starts with "a.txt" listed. The dropped "a.txt" is left out for that reason,
        // while "z.txt" was not listed before the drop and so goes in twice, by the same rule as a
        // pick.
        QTest::addRow("a listed file adds nothing, a new one twice is added twice")
            << QStringList{"a.txt", "z.txt", "z.txt"} << QStringList{"a.txt", "z.txt", "z.txt"}
            << QStringList{};
        // The search goes down through sub-folders: "y.txt" lies in "folder/deeper". The list
        // shows names without their folders.
        QTest::addRow("a folder adds every file below it")
            << QStringList{"folder"} << QStringList{"a.txt", "x.txt", "y.txt"} << QStringList{};
        // Four items are dropped and one file is added. Only the missing item counts as
        // unreadable, so the notice says 1: an empty folder was read and simply held nothing, and
        // the web address is passed over without a word.
        QTest::addRow("a missing item is told; an empty folder and a web address add nothing")
            << QStringList{"missing.txt", "empty", "https://example.org/b.txt", "z.txt"}
            << QStringList{"a.txt", "z.txt"} << QStringList{"1 item could not be read"};
    }

    void dropFiles() {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, notices);
        const Files disk;
        // The returned sources are not needed; the files only have to exist on disk for the drop
        // to find. "missing.txt" is never made.
        disk.make(QStringList{"z.txt", "folder/x.txt", "folder/deeper/y.txt"});
        QVERIFY(QDir(disk.dir.path()).mkdir(QStringLiteral("empty")));
        SendBench bench;
        const auto screen = bench.screen(officeLaptop(), disk.make(QStringList{"a.txt"}));
        QList<QUrl> urls;
        for (const QString &name : std::as_const(dropped))
            urls.append(name.startsWith(u"https:") ? QUrl(name)
                                                   : QUrl::fromLocalFile(disk.pathOf(name)));

        // Set up before the drop, so a notice given during the call itself is caught too.
        QSignalSpy told(screen.get(), &SendController::noticeRequested);
        screen->onDropDone(urls);

        // The list may fill after onDropDone() has returned, so it is polled. The notices are then
        // compared without a further wait, so they have to be out by the time the list is
        // complete.
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(screen->files()->files()), expected, patience);
        QStringList texts;
        for (const QList<QVariant> &notice : std::as_const(told))
            texts << notice.at(0).toString();
        QCOMPARE(texts, notices);
    }

    // ---- Texts -----------------------------------------------------------------------------

    void texts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("targetText");
        QTest::addColumn<QString>("peerIcon");
        QTest::addColumn<QString>("buttonText");

        QTest::addRow("no files") << "Office Laptop"
                                  << "192.168.1.5"
                                  << "windows" << 0
                                  << QStringLiteral("Sending to: Office Laptop  ·  #152")
                                  << "desktop_windows"
                                  << "Select files first";
        // "Android" is written with a capital and still gets the phone icon. A single file is not
        // counted on the button.
        QTest::addRow("one file") << "Pixel"
                                  << "10.0.0.2"
                                  << "Android" << 1 << QStringLiteral("Sending to: Pixel  ·  #430")
                                  << "phone_android"
                                  << "Send File";
        // A platform without an icon of its own falls back to "devices". The markup in the name
        // appears in the text unchanged, as part of the name.
        QTest::addRow("four files")
            << "<b>Box</b>"
            << "255.255.255.255"
            << "plan9" << 4 << QStringLiteral("Sending to: <b>Box</b>  ·  #587") << "devices"
            << "Send 4 Files";
    }

    void texts() {
        QFETCH(QString, name);
        QFETCH(QString, ip);
        QFETCH(QString, platform);
        QFETCH(int, files);
        QFETCH(QString, targetText);
        QFETCH(QString, peerIcon);
        QFETCH(QString, buttonText);
        const Files disk;
        SendBench bench;
        QStringList names;
        for (int i = 0; i < files; ++i)
            names.append(QStringLiteral("f%1").arg(i));
        // Only what the texts are made from is set; the id and port keep their defaults, as
        // nothing is sent.
        const auto screen = bench.screen(DeviceInfo{.name = name, .ip = ip, .platform = platform},
                                         disk.make(names));

        QCOMPARE(screen->targetText(), targetText);
        QCOMPARE(screen->peerIcon(), peerIcon);
        QCOMPARE(screen->sendButtonText(), buttonText);
        QCOMPARE(screen->canSend(), files > 0);

        if (files == 0) {
            // Nothing to send: the button does nothing.
            screen->send();
            QCOMPARE(screen->phase(), SendController::Picking);
            QVERIFY(bench.device.transfers.transfers().isEmpty());
        }
    }

    // ---- Sending ---------------------------------------------------------------------------

    // Picking, then sending with one card per file in file order and the back arrow refused,
    // then done once the send returns: "Transfer Complete" when every file arrived, "Transfer
    // Interrupted" otherwise, with the count of files sent. A screen reader hears the outcome
    // once, with the reason when a file did not arrive.
    void sendPhases_data() {
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("announced");
        // What is announced is the title and the subtitle, each closed with a full stop.
        QTest::addRow("the receiver accepts")
            << true << QStringList{"completed", "completed"} << "Transfer Complete"
            << "2 of 2 files sent"
            << "Transfer Complete. 2 of 2 files sent.";
        // One refusal covers the whole request, so both files fail. The reason is put after the
        // subtitle in the announcement and does not appear on the screen's title or subtitle.
        QTest::addRow("the receiver declines")
            << false << QStringList{"failed", "failed"} << "Transfer Interrupted"
            << "0 of 2 files sent"
            << "Transfer Interrupted. 0 of 2 files sent. Receiver declined the request.";
    }

    void sendPhases() {
        QFETCH(bool, accepts);
        QFETCH(QStringList, statuses);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, announced);
        const Files disk;
        Receiver receiver(accepts);
        // The receiver has to listen before target() is called below, because the port is read
        // from the running server.
        QVERIFY(receiver.fixture.start(QStringLiteral("Ben")));
        SendBench bench;
        QVERIFY(bench.device.start(QStringLiteral("Ann")));
        const QList<FileSource> files = disk.make(QStringList{"first.txt", "second.txt"});
        const auto screen = bench.screen(receiver.target(), files);
        // Attached while the session is still empty, so the cards that send() adds are checked as
        // they are inserted.
        QAbstractItemModelTester tester(screen->sessionItems(), reportFailures);
        QSignalSpy closes(screen.get(), &SendController::closeRequested);
        QSignalSpy spoken(bench.registry.announcer(), &Announcer::said);
        QCOMPARE(screen->phase(), SendController::Picking);
        QCOMPARE(screen->sessionItems()->rowCount(), 0);

        screen->send();

        // No events are processed between send() and these checks, so they see what send() sets up
        // before it returns: the phase, and a card for each file before the receiver has answered.
        QCOMPARE(screen->phase(), SendController::Sending);
        QVERIFY(screen->isSendRunning());
        QCOMPARE(fileNamesOf(screen->sessionItems()->items()),
                 (QStringList{"first.txt", "second.txt"}));
        QCOMPARE(screen->title(), QStringLiteral("Sending Files"));
        QVERIFY(!screen->allDone());
        screen->leave();
        QVERIFY(closes.isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(screen->isDone(), patience);
        QCOMPARE(screen->phase(), SendController::Done);
        QVERIFY(!screen->isSendRunning());
        QCOMPARE(statusesOf(screen->sessionItems()->items()), statuses);
        // allDone() is awaited apart from isDone(), and the final title and subtitle are read only
        // after it holds.
        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
        QCOMPARE(screen->title(), title);
        QCOMPARE(screen->subtitle(), subtitle);
        QTRY_COMPARE(spoken.size(), 1);
        QCOMPARE(spoken[0][0].toString(), announced);
        // Sending does not use up the file list: it holds the same paths as before.
        QCOMPARE(pathsOf(screen->files()->files()), pathsOf(files));
        if (accepts) {
            // The receiver finishes its files on its own side, so the content is polled. The
            // second file is awaited first, and once it is whole the first is expected to be there
            // without another wait.
            QTRY_COMPARE_WITH_TIMEOUT(receiver.received(QStringLiteral("second.txt")),
                                      QByteArray("second.txt"), patience);
            QCOMPARE(receiver.received(QStringLiteral("first.txt")), QByteArray("first.txt"));
        }

        // There is no second send from the same screen, and now the screen may close.
        const qsizetype records = bench.device.transfers.transfers().size();
        screen->send();
        QCOMPARE(screen->phase(), SendController::Done);
        QCOMPARE(bench.device.transfers.transfers().size(), records);
        screen->leave();
        QCOMPARE(closes.size(), 1);
    }

    // A send to several devices: a section per device, in the order given, each with its own
    // cards, its own cancel and its own outcome, said as it ends; the title covers them all.
    void sendsToSeveral() {
        const Files disk;
        // Three outcomes in one send: Cy declines at once, while Ben and Dee are held so that the
        // test can cancel one and accept the other in an order it controls.
        Receiver ben(true), cy(false), dee(true);
        ben.answersAtOnce = dee.answersAtOnce = false;
        QVERIFY(ben.fixture.start(QStringLiteral("Ben")));
        QVERIFY(cy.fixture.start(QStringLiteral("Cy")));
        QVERIFY(dee.fixture.start(QStringLiteral("Dee")));
        // Every Receiver describes itself with the same id and name, so both are replaced;
        // otherwise the group would hold three devices that look like one.
        const auto named = [](const Receiver &receiver, const QString &name) {
            DeviceInfo device = receiver.target();
            device.id = device.name = name;
            return device;
        };
        SendBench bench;
        QVERIFY(bench.device.start(QStringLiteral("Ann")));
        auto screen = std::make_unique<SendController>();
        // The bench's own screen() sets a single peer, so this screen is put together by hand in
        // the same order: peers, files, then attach().
        screen->setPeers(
            DeviceGroup({named(ben, QStringLiteral("Ben")), named(cy, QStringLiteral("Cy")),
                         named(dee, QStringLiteral("Dee"))}));
        screen->setInitialFiles(FileSelection(disk.make(QStringList{"first.txt", "second.txt"})));
        screen->attach(bench.registry);
        QSignalSpy spoken(bench.registry.announcer(), &Announcer::said);
        QSignalSpy questions(screen.get(), &SendController::cancelConfirmationRequested);
        QVERIFY(screen->sendsToSeveral());
        QCOMPARE(screen->targetText(), QStringLiteral("Sending to: Ben, Cy, Dee"));

        screen->send();
        QCOMPARE(screen->phase(), SendController::Sending);
        // These pointers are used up to the end of the test, so the screen has to keep the same
        // sections through the whole send.
        const QList<SendTarget *> targets = screen->targetList();
        QCOMPARE(targets.size(), 3);
        for (const SendTarget *target : targets) {
            QCOMPARE(fileNamesOf(target->items()->items()),
                     (QStringList{"first.txt", "second.txt"}));
            QVERIFY(target->isRunning());
        }
        QCOMPARE(targets[1]->name(), QStringLiteral("Cy"));
        // Three devices with two files each: the screen's own list holds the cards of all sections
        // together.
        QCOMPARE(screen->sessionItems()->count(), 6);

        // Cy declines; Ben and Dee are asked at the same time.
        QTRY_VERIFY_WITH_TIMEOUT(ben.request && dee.request && !targets[1]->isRunning(), patience);
        QCOMPARE(targets[1]->title(), QStringLiteral("Transfer Interrupted"));
        QCOMPARE(targets[1]->subtitle(), QStringLiteral("0 of 2 files sent"));
        // An outcome is said as its section ends, without waiting for the others: Ben and Dee are
        // still running, so only Cy's has been heard, and the screen as a whole stays in its
        // sending phase.
        QCOMPARE(spoken.size(), 1);
        QCOMPARE(spoken[0][0].toString(),
                 QStringLiteral("Cy: Transfer Interrupted. 0 of 2 files sent. Receiver declined "
                                "the request."));
        QCOMPARE(screen->phase(), SendController::Sending);
        QCOMPARE(screen->title(), QStringLiteral("Sending Files"));

        // A section that has ended has nothing to cancel; Dee's cancel leaves Ben's send.
        screen->cancelTarget(1);
        QVERIFY(questions.isEmpty());
        screen->cancelTarget(2);
        QCOMPARE(questions.size(), 1);
        // The answer names no section: it belongs to the question that is open, here the one about
        // Dee.
        screen->answerCancel(true);
        QTRY_VERIFY_WITH_TIMEOUT(!targets[2]->isRunning(), patience);
        QCOMPARE(statusesOf(targets[2]->items()->items()), (QStringList{"cancelled", "cancelled"}));
        QTRY_COMPARE(spoken.size(), 2);
        // The reason is added as it stands, so this text ends without a full stop while the
        // declined one has its own.
        QCOMPARE(spoken[1][0].toString(),
                 QStringLiteral("Dee: Transfer Interrupted. 0 of 2 files sent. Cancelled"));
        QVERIFY(targets[0]->isRunning());
        QCOMPARE(screen->phase(), SendController::Sending);

        // Ben's request has been open all along; accepting it now makes his the last section to
        // end, and that is what brings the screen to done.
        ben.request->accept();
        QTRY_VERIFY_WITH_TIMEOUT(screen->isDone(), patience);
        QCOMPARE(statusesOf(targets[0]->items()->items()), (QStringList{"completed", "completed"}));
        QVERIFY(targets[0]->allCompleted());
        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
        // One section that fell short is enough for this title, although Ben's own says complete.
        // The count is 2 from Ben and 0 each from Cy and Dee, out of 3 times 2 files.
        QCOMPARE(screen->title(), QStringLiteral("Transfer Interrupted"));
        QCOMPARE(screen->subtitle(), QStringLiteral("2 of 6 files sent"));
        QTRY_COMPARE(spoken.size(), 3);
        QCOMPARE(spoken[2][0].toString(),
                 QStringLiteral("Ben: Transfer Complete. 2 of 2 files sent."));
        QCOMPARE(ben.received(QStringLiteral("second.txt")), QByteArray("second.txt"));
        QVERIFY(QDir(cy.fixture.saveFolder()).isEmpty());
    }

    // A cancel is asked about first; "no" lets the send go on, "yes" cancels it, and either
    // way the screen ends done once the send returns.
    void cancel_data() {
        QTest::addColumn<QStringList>("answers"); // "no", "yes", or "closed" (the dialog)
        QTest::addColumn<QStringList>("statuses");
        QTest::addRow("answered no") << QStringList{"no"} << QStringList{"completed"};
        QTest::addRow("closed without an answer")
            << QStringList{"closed"} << QStringList{"completed"};
        QTest::addRow("answered yes") << QStringList{"yes"} << QStringList{"cancelled"};
        // Confirming also closes the dialog, and the close may be told first. The "yes" that
        // follows must still count, so a close cannot be taken as a "no" on the spot.
        QTest::addRow("closed by the confirmation")
            << QStringList{"closed", "yes"} << QStringList{"cancelled"};
    }

    void cancel() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, statuses);
        const bool yes = answers.contains(QStringLiteral("yes"));
        const Files disk;
        Receiver receiver(true);
        // Held open so that the send is still waiting for its answer while the question is asked.
        receiver.answersAtOnce = false;
        QVERIFY(receiver.fixture.start(QStringLiteral("Ben")));
        SendBench bench;
        QVERIFY(bench.device.start(QStringLiteral("Ann")));
        const auto screen = bench.screen(receiver.target(), disk.make(QStringList{"only.txt"}));
        QSignalSpy questions(screen.get(), &SendController::cancelConfirmationRequested);
        screen->cancel();
        QVERIFY(questions.isEmpty()); // nothing to cancel before the send

        screen->send();
        QTRY_VERIFY_WITH_TIMEOUT(receiver.request, patience);
        screen->cancel();
        QCOMPARE(questions.size(), 1);
        QVERIFY(screen->isAskingToCancel());
        // A second cancel while the question is open must not ask again, so the count stays at 1.
        screen->cancel();
        QCOMPARE(questions.size(), 1);

        // The answers are given back to back, with no events processed in between, as when a
        // dialog closes and confirms in one go.
        for (const QString &answer : std::as_const(answers)) {
            if (answer == u"closed")
                screen->cancelDialogClosed();
            else
                screen->answerCancel(answer == u"yes");
        }
        // Polled because a close without an answer may settle only once events run.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isAskingToCancel(), patience);
        if (!yes) {
            // The send goes on as if nothing was asked.
            QTest::qWait(50);
            // The short wait gives a cancel sent by mistake the time to take effect before the
            // phase is checked. Only then is the request accepted; after a "yes" it is never
            // answered, and the send ends by the cancel alone.
            QCOMPARE(screen->phase(), SendController::Sending);
            QVERIFY(bench.device.transfers.isSending());
            receiver.request->accept();
        }

        QTRY_VERIFY_WITH_TIMEOUT(screen->isDone(), patience);
        QCOMPARE(statusesOf(screen->sessionItems()->items()), statuses);
        QTRY_VERIFY_WITH_TIMEOUT(screen->allDone(), patience);
        QCOMPARE(screen->title(), yes ? QStringLiteral("Transfer Interrupted")
                                      : QStringLiteral("Transfer Complete"));
    }
};

// Runs the tests under a QCoreApplication: the sockets, timers and coroutines have an event loop,
// and no display is needed. The .moc file is included afterwards because classes with Q_OBJECT are
// declared in this source file itself.
QTEST_GUILESS_MAIN(TestSendScreen)
#include "tst_send_screen.moc"
