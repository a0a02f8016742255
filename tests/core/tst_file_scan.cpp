// Turning dropped items into files: a real tree in a temporary folder with hidden files,
// sub-folders, an empty folder, links of every kind, a named pipe and a folder that cannot
// be listed.
#include "utils/file_scan.h"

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

constexpr uid_t nobody = 65534;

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
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace

class TestFileScan : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // "sub/b.txt as b.txt, 5 bytes" per file, the path relative to the temporary folder.
    QStringList describe(const QList<FileSource> &files) const {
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
        write(path("tree/a.txt"), 3);
        write(path("tree/.hidden"), 1);
        write(path("tree/sub/b.txt"), 5);
        write(path("tree/sub/a.txt"), 2);
        write(path("tree/sub/deeper/c.txt"), 0);
        QVERIFY(QDir().mkpath(path("tree/empty")));
        write(path("outside/file.txt"), 7);
        write(path("outside/dir/x.txt"), 9);
        QVERIFY(QFile::link(path("outside/file.txt"), path("tree/link-to-file")));
        QVERIFY(QFile::link(path("outside/dir"), path("tree/sub/link-to-dir")));
        QVERIFY(QFile::link(path("nowhere"), path("tree/dangling")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("tree/pipe")).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(path("hollow/inside")));
        write(path("single.bin"), 11);
        QVERIFY(QFile::link(path("single.bin"), path("alias.bin")));
        QVERIFY(QFile::link(path("outside/dir"), path("dir-alias")));
        QVERIFY(QFile::link(path("nowhere"), path("broken")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        write(path("locked/readable/open.txt"), 1);
        write(path("locked/closed/secret.txt"), 1);
        QVERIFY(QFile::setPermissions(path("locked/closed"), QFileDevice::Permissions()));
    }

    void cleanupTestCase() {
        // So that the temporary folder can be removed.
        QFile::setPermissions(path("locked/closed"), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
    }

    void scansAFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("expected");

        // Own files first, then each sub-folder's; hidden files too; links, the pipe and the
        // empty folder add nothing, and names carry no folder part.
        QTest::addRow("tree") << "tree" << true
                              << QStringList{"tree/.hidden as .hidden, 1 bytes",
                                             "tree/a.txt as a.txt, 3 bytes",
                                             "tree/sub/a.txt as a.txt, 2 bytes",
                                             "tree/sub/b.txt as b.txt, 5 bytes",
                                             "tree/sub/deeper/c.txt as c.txt, 0 bytes"};
        QTest::addRow("sub-folder")
            << "tree/sub" << true
            << QStringList{"tree/sub/a.txt as a.txt, 2 bytes", "tree/sub/b.txt as b.txt, 5 bytes",
                           "tree/sub/deeper/c.txt as c.txt, 0 bytes"};
        QTest::addRow("only empty folders") << "hollow" << true << QStringList{};
        QTest::addRow("missing") << "gone" << false << QStringList{};
    }

    void scansAFolder() {
        QFETCH(QString, folder);
        QFETCH(bool, listed);
        QFETCH(QStringList, expected);

        const std::optional<QList<FileSource>> files = scanDir(path(folder));

        QCOMPARE(files.has_value(), listed);
        if (files)
            QCOMPARE(describe(*files), expected);
    }

    void indexesDroppedItems_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("a file, then a folder")
            << QStringList{"single.bin", "tree/sub/deeper"}
            << QStringList{"single.bin as single.bin, 11 bytes",
                           "tree/sub/deeper/c.txt as c.txt, 0 bytes"};
        QTest::addRow("a folder, then a file")
            << QStringList{"tree/sub/deeper", "single.bin"}
            << QStringList{"tree/sub/deeper/c.txt as c.txt, 0 bytes",
                           "single.bin as single.bin, 11 bytes"};
        QTest::addRow("a link to a file is followed, under its own name")
            << QStringList{"alias.bin"} << QStringList{"alias.bin as alias.bin, 11 bytes"};
        QTest::addRow("a link to a folder is scanned")
            << QStringList{"dir-alias"} << QStringList{"dir-alias/x.txt as x.txt, 9 bytes"};
        QTest::addRow("a folder and a file inside it: the file twice")
            << QStringList{"tree/sub/deeper", "tree/sub/deeper/c.txt"}
            << QStringList{"tree/sub/deeper/c.txt as c.txt, 0 bytes",
                           "tree/sub/deeper/c.txt as c.txt, 0 bytes"};
        QTest::addRow("a hidden file")
            << QStringList{"tree/.hidden"} << QStringList{"tree/.hidden as .hidden, 1 bytes"};
        QTest::addRow("missing, broken link, named pipe and empty folders are left out")
            << QStringList{"gone", "broken", "pipe", "single.bin", "hollow"}
            << QStringList{"single.bin as single.bin, 11 bytes"};
        QTest::addRow("nothing usable")
            << QStringList{"gone", "broken", "pipe", "tree/empty"} << QStringList{};
        QTest::addRow("no items") << QStringList{} << QStringList{};
    }

    void indexesDroppedItems() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, expected);
        QStringList paths;
        for (const QString &item : std::as_const(items))
            paths << path(item);

        QCOMPARE(describe(indexDroppedItems(paths)), expected);
    }

    // A folder with a sub-folder that cannot be listed adds nothing at all, whether scanned
    // alone or among dropped items; its readable part shows that only the lock is to blame.
    void aFolderThatCannotBeListedAddsNothing() {
        const std::optional<bool> held = wherePermissionsHold([this] {
            const std::optional<QList<FileSource>> readable = scanDir(path("locked/readable"));
            return readable && readable->size() == 1 && !scanDir(path("locked")) &&
                   describe(indexDroppedItems({path("locked"), path("single.bin")})) ==
                       QStringList{"single.bin as single.bin, 11 bytes"};
        });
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
        const StopFlag flag = std::make_shared<std::atomic_bool>(stop);
        const QStringList items{path("tree/sub"), path("single.bin")};
        if (stop) {
            QVERIFY(!scanDir(path("tree"), flag));
            QVERIFY(indexDroppedItems(items, flag).isEmpty());
        }
        std::optional<QList<FileSource>> result;
        QThread *resumedOn = nullptr;

        QCoro::connect(indexDroppedItemsInBackground(items, flag), this,
                       [&](const QList<FileSource> &files) {
                           result = files;
                           resumedOn = QThread::currentThread();
                       });

        QTRY_VERIFY(result);
        QCOMPARE(describe(*result), expected);
        QCOMPARE(resumedOn, thread());
    }
};

QTEST_GUILESS_MAIN(TestFileScan)
#include "tst_file_scan.moc"
