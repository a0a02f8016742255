// Turning dropped items into files: a real tree in a temporary folder with hidden files,
// sub-folders, an empty folder, links of every kind, a named pipe and a folder that cannot
// be listed.
#include "files/file_scan.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wendrift;

namespace {

// Serves as both the user id and the group id of the child process.
constexpr uid_t nobody = 65534;

// Creates the parent folders first, so the order of calls does not matter. The size is the exact
// byte count, and 0 makes an empty file. The file is closed, and so flushed, when the function
// returns.
void write(const QString &path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// Runs check where folder permissions hold: in this process, or, for root (whom they do not
// stop), in a child process that first becomes nobody. Nothing when that cannot be done.
std::optional<bool> wherePermissionsHold(const std::function<bool()> &check) {
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    // The child works on a copy of this process's memory, so nothing that check changes there is
    // seen by the parent. The answer comes back through the exit code alone: 0 for true, 1 for
    // false and 2 when root could not be given up. Leaving through _exit skips the destructors and
    // exit handlers, which would otherwise remove the temporary folder the parent still uses.
    if (child == 0) {
        // The user id has to go last, since without root the process may no longer change its
        // groups or group id.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // A failed fork stops the condition before waitpid is called. A child that was killed by a
    // signal has no exit code to read and also gives nothing, so it is not mistaken for a false.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace

// All tests read one tree that initTestCase builds once and none of them changes, so an entry
// added to it can alter the expected lists of several tests.
class TestFileScan : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // Joins the names without looking at the disk, so it also serves for entries that are meant
    // not to exist, such as "gone".
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // "sub/b.txt as b.txt, 5 bytes" per file, the path relative to the temporary folder.
    QStringList describe(const QList<FileSource> &files) const {
        // Keeps the order of the scan, so the comparisons check the order as well as the contents.
        // Relative paths keep the random name of the temporary folder out of the expected texts.
        QStringList out;
        for (const FileSource &file : files)
            out << QStringLiteral("%1 as %2, %3 bytes")
                       .arg(QDir(m_root.path()).relativeFilePath(file.path.value_or(QString())),
                            file.name)
                       .arg(file.size);
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // Readable by nobody, who scans the locked folder when the test runs as root.
        QVERIFY(QFile::setPermissions(m_root.path(), QFile::permissions(m_root.path()) |
                                                         QFileDevice::ReadOther |
                                                         QFileDevice::ExeOther));
        // The two files named a.txt differ in size, 3 and 2 bytes, so they cannot be confused. In
        // sub, b.txt is written before a.txt, while the scan is expected to list a.txt first.
        write(path("tree/a.txt"), 3);
        write(path("tree/.hidden"), 1);
        write(path("tree/sub/b.txt"), 5);
        write(path("tree/sub/a.txt"), 2);
        write(path("tree/sub/deeper/c.txt"), 0);
        QVERIFY(QDir().mkpath(path("tree/empty")));
        // These files lie outside the scanned tree and can be reached from it only through links,
        // so a link that was followed would show up as an extra line.
        write(path("outside/file.txt"), 7);
        write(path("outside/dir/x.txt"), 9);
        QVERIFY(QFile::link(path("outside/file.txt"), path("tree/link-to-file")));
        QVERIFY(QFile::link(path("outside/dir"), path("tree/sub/link-to-dir")));
        // Nothing ever creates "nowhere"; a symbolic link can be made without its target.
        QVERIFY(QFile::link(path("nowhere"), path("tree/dangling")));
        // Opening a pipe for reading blocks until somebody writes to it, so a scan that tried to
        // open this entry would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path("tree/pipe")).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(path("hollow/inside")));
        write(path("single.bin"), 11);
        // This link and the ones after it lie beside the tree and are handed over as items
        // themselves, which is treated differently from meeting a link inside a folder.
        QVERIFY(QFile::link(path("single.bin"), path("alias.bin")));
        QVERIFY(QFile::link(path("outside/dir"), path("dir-alias")));
        QVERIFY(QFile::link(path("nowhere"), path("broken")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        // The unreadable shut.txt comes between open.txt and z.txt by name, so z.txt shows that
        // the scan goes on after a failure.
        write(path("locked/readable/open.txt"), 1);
        write(path("locked/readable/shut.txt"), 2);
        write(path("locked/readable/z.txt"), 4);
        write(path("locked/closed/secret.txt"), 1);
        // Has to follow the writing of secret.txt, because without permissions on the folder an
        // ordinary user could no longer create a file in it.
        QVERIFY(QFile::setPermissions(path("locked/closed"), QFileDevice::Permissions()));
        QVERIFY(
            QFile::setPermissions(path("locked/readable/shut.txt"), QFileDevice::Permissions()));
    }

    // The unreadable shut.txt needs no such repair: deleting a file takes rights on its folder,
    // not on the file itself.
    void cleanupTestCase() {
        // So that the temporary folder can be removed.
        QFile::setPermissions(path("locked/closed"), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
    }

    void scansAFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("unreadable");

        // Own files first, then each sub-folder's; hidden files too; links, the pipe and the
        // empty folder add nothing, and names carry no folder part.
        QTest::addRow("tree") << "tree"
                              << QStringList{"tree/.hidden as .hidden, 1 bytes",
                                             "tree/a.txt as a.txt, 3 bytes",
                                             "tree/sub/a.txt as a.txt, 2 bytes",
                                             "tree/sub/b.txt as b.txt, 5 bytes",
                                             "tree/sub/deeper/c.txt as c.txt, 0 bytes"}
                              << 0;
        QTest::addRow("sub-folder")
            << "tree/sub"
            << QStringList{"tree/sub/a.txt as a.txt, 2 bytes", "tree/sub/b.txt as b.txt, 5 bytes",
                           "tree/sub/deeper/c.txt as c.txt, 0 bytes"}
            << 0;
        // Both "hollow" and the folder inside it can be listed, so finding no file there is not
        // counted as unreadable.
        QTest::addRow("only empty folders") << "hollow" << QStringList{} << 0;
        // A folder that does not exist counts as one unreadable entry.
        QTest::addRow("missing") << "gone" << QStringList{} << 1;
    }

    void scansAFolder() {
        QFETCH(QString, folder);
        QFETCH(QStringList, expected);
        QFETCH(int, unreadable);

        const FoundFiles found = scanFolder(path(folder));

        QCOMPARE(describe(found.files), expected);
        QCOMPARE(found.unreadable, unreadable);
    }

    void scansItems_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("unreadable");

        QTest::addRow("a file, then a folder")
            << QStringList{"single.bin", "tree/sub/deeper"}
            << QStringList{"single.bin as single.bin, 11 bytes",
                           "tree/sub/deeper/c.txt as c.txt, 0 bytes"}
            << 0;
        // The results follow the order of the items, neither sorted by name nor with files ahead
        // of folders.
        QTest::addRow("a folder, then a file")
            << QStringList{"tree/sub/deeper", "single.bin"}
            << QStringList{"tree/sub/deeper/c.txt as c.txt, 0 bytes",
                           "single.bin as single.bin, 11 bytes"}
            << 0;
        // A link handed over as an item is followed, whereas the links inside "tree" add nothing.
        // The name and path stay those of the link, while the 11 bytes are those of single.bin.
        QTest::addRow("a link to a file is followed, under its own name")
            << QStringList{"alias.bin"} << QStringList{"alias.bin as alias.bin, 11 bytes"} << 0;
        QTest::addRow("a link to a folder is scanned")
            << QStringList{"dir-alias"} << QStringList{"dir-alias/x.txt as x.txt, 9 bytes"} << 0;
        QTest::addRow("a folder and a file inside it: the file twice")
            << QStringList{"tree/sub/deeper", "tree/sub/deeper/c.txt"}
            << QStringList{"tree/sub/deeper/c.txt as c.txt, 0 bytes",
                           "tree/sub/deeper/c.txt as c.txt, 0 bytes"}
            << 0;
        QTest::addRow("a hidden file")
            << QStringList{"tree/.hidden"} << QStringList{"tree/.hidden as .hidden, 1 bytes"} << 0;
        // The 3 stands for "gone", "broken" and "pipe". The good file among them is still
        // returned, and "hollow" adds neither a file nor a count.
        QTest::addRow("missing, broken link and named pipe are counted; empty folders add nothing")
            << QStringList{"gone", "broken", "pipe", "single.bin", "hollow"}
            << QStringList{"single.bin as single.bin, 11 bytes"} << 3;
        QTest::addRow("nothing usable")
            << QStringList{"gone", "broken", "pipe", "tree/empty"} << QStringList{} << 3;
        QTest::addRow("no items") << QStringList{} << QStringList{} << 0;
    }

    void scansItems() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, expected);
        QFETCH(int, unreadable);
        // The rows hold relative names because the temporary folder differs from run to run;
        // describe turns the results back into the same form.
        QStringList paths;
        for (const QString &item : std::as_const(items))
            paths << path(item);

        const FoundFiles found = scanItems(paths);

        QCOMPARE(describe(found.files), expected);
        QCOMPARE(found.unreadable, unreadable);
    }

    // A sub-folder that cannot be listed and a file that cannot be read are counted; every
    // other file is kept, those listed after them too, whether the folder is scanned alone or
    // among other items.
    void whatCannotBeReadCostsNothingElse() {
        const QStringList readable{"locked/readable/open.txt as open.txt, 1 bytes",
                                   "locked/readable/z.txt as z.txt, 4 bytes"};
        // The lambda may run in the child process, where a failed QCOMPARE would not reach this
        // test's result. It therefore folds all its comparisons into one bool.
        const std::optional<bool> held = wherePermissionsHold([&] {
            const FoundFiles alone = scanFolder(path("locked"));
            const FoundFiles items = scanItems({path("locked"), path("single.bin")});
            // The 2 is made up of the folder "closed", counted once without its contents, and the
            // file shut.txt.
            return describe(alone.files) == readable && alone.unreadable == 2 &&
                   describe(items.files) ==
                       readable + QStringList{"single.bin as single.bin, 11 bytes"} &&
                   items.unreadable == 2;
        });
        // An empty result means that the check could not be carried out, which is a skip; a false
        // is a real failure and is caught below.
        if (!held)
            QSKIP("running as root without a way to give up root, permissions do not apply");
        QVERIFY(*held);
    }

    // A stopped scan answers as if it had found nothing, in the background too; otherwise
    // the background answers what the scan finds, on the caller's thread.
    void background_data() {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("runs") << false
                              << QStringList{"tree/sub/a.txt as a.txt, 2 bytes",
                                             "tree/sub/b.txt as b.txt, 5 bytes",
                                             "tree/sub/deeper/c.txt as c.txt, 0 bytes",
                                             "single.bin as single.bin, 11 bytes"};
        QTest::addRow("stopped") << true << QStringList{};
    }

    void background() {
        QFETCH(bool, stop);
        QFETCH(QStringList, expected);
        // The flag is shared with the scan and already has its final value before the scan starts,
        // so the stopped row covers a scan that is stopped from the outset.
        const StopFlag flag = std::make_shared<std::atomic_bool>(stop);
        const QStringList items{path("tree/sub"), path("single.bin")};
        if (stop) {
            QVERIFY(scanFolder(path("tree"), flag).files.isEmpty());
            QVERIFY(scanItems(items, flag).files.isEmpty());
        }
        // Tells a result that has not arrived from one that is empty, which the stopped row
        // expects.
        std::optional<FoundFiles> result;
        QThread *resumedOn = nullptr;

        QCoro::connect(scanItemsInBackground(items, flag), this, [&](const FoundFiles &found) {
            result = found;
            resumedOn = QThread::currentThread();
        });

        // Runs the event loop while waiting, which the answer needs in order to get back to this
        // thread.
        QTRY_VERIFY(result);
        QCOMPARE(describe(result->files), expected);
        QCOMPARE(resumedOn, thread());
    }
};

// The background test needs an application object with an event loop, but no display.
QTEST_GUILESS_MAIN(TestFileScan)
#include "tst_file_scan.moc"
