/*
 * Builds a real tree of files, folders, links and a named pipe in a temporary folder, then checks
 * what scanFolder and collectSources find in it. Qt Test runs initTestCase once before the other
 * slots, so the tests share one tree, and the expected lists spell out the names and sizes written
 * there. Two tests add entries of their own beside that tree. Results are compared as "name=size"
 * texts in list order, warnings by text or count, and refusals by the message of the UsageError
 * thrown.
 */
#include "arguments.h"
#include "file_sources.h"
#include "files/file_scan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace wendrift;
using namespace wendrift::cli;

namespace {

// Creates the parent folders first, because opening a QFile for writing does not create them. The
// file is closed when it goes out of scope, so its full size is on disk before a scan looks at it.
// A size of 0 leaves an empty file.
void write(const QString &path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// Keeps the order of the list, so comparing the result also checks the order in which files were
// collected.
QStringList namesAndSizes(const QList<FileSource> &files) {
    QStringList out;
    for (const FileSource &file : files)
        out.append(QStringLiteral("%1=%2").arg(file.name).arg(file.size));
    return out;
}

} // namespace

// A tree with what a folder can hold: hidden files, nested folders, an empty folder, links to
// a file and a folder outside it, and a named pipe.
class SourcesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    QString path(const QString &relative) const { return m_root.filePath(relative); }

private slots:
    void initTestCase() {
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs on
        // a half-built tree.
        QVERIFY(m_root.isValid());
        write(path("tree/a.txt"), 3);
        write(path("tree/.hidden"), 1);
        write(path("tree/sub/b.txt"), 5);
        // An empty file must still be listed, as "c.txt=0", unlike an empty folder, which yields
        // no entry.
        write(path("tree/sub/deeper/c.txt"), 0);
        write(path("tree/sub/deeper/z.txt"), 2);
        QVERIFY(QDir().mkpath(path("tree/empty")));
        write(path("outside/file.txt"), 7);
        write(path("outside/dir/x.txt"), 9);
        // QFile::link takes the target first and the link's own path second. Both targets lie
        // outside the tree, so a scan that followed the links would show "file.txt" or "x.txt", or
        // the link's name, in its list.
        QVERIFY(QFile::link(path("outside/file.txt"), path("tree/link-to-file")));
        QVERIFY(QFile::link(path("outside/dir"), path("tree/sub/link-to-dir")));
        // mkfifo answers 0 on success. A pipe has no size to announce, and opening one for reading
        // can block until a writer appears, so a scan has to pass it by.
        QCOMPARE(::mkfifo(QFile::encodeName(path("tree/pipe")).constData(), 0600), 0);
        // The folder "nothing" holds only another empty folder, so a scan of any depth finds no
        // file in it.
        QVERIFY(QDir().mkpath(path("nothing/inside")));
        write(path("single.bin"), 11);
        QVERIFY(QFile::link(path("single.bin"), path("alias.bin")));
    }

    void scansFoldersLikeADrop() {
        const FoundFiles found = scanFolder(path("tree"));
        // Five files remain: the hidden one is included, files of a folder come before those of
        // its sub-folders, and the links, the pipe and the empty folder leave no entry.
        QCOMPARE(namesAndSizes(found.files),
                 (QStringList{".hidden=1", "a.txt=3", "b.txt=5", "c.txt=0", "z.txt=2"}));
        // Skipped links and pipes are not counted as unreadable.
        QCOMPARE(found.unreadable, 0);
        // The slash at the end of the prefix matters: without it, a sibling whose name merely
        // begins with "tree" would pass.
        for (const FileSource &file : found.files)
            QVERIFY2(file.path->startsWith(path("tree/")), qPrintable(*file.path));
    }

    // A folder with a sub-folder that cannot be listed still sends the rest, with a warning.
    void aFolderThatCannotBeReadWhollySendsTheRest() {
        if (::geteuid() == 0)
            QSKIP("permissions do not stop root from listing a folder");
        write(path("locked/open.txt"), 1);
        write(path("locked/closed/secret.txt"), 1);
        // An empty permission set takes away listing and entering, so the file inside stays
        // unknown to the scan.
        QVERIFY(QFile::setPermissions(path("locked/closed"), QFileDevice::Permissions()));
        const CollectedSources collected = collectSources({path("locked")});
        // Permissions come back before the comparisons, since a failing QCOMPARE returns at once
        // and the temporary folder could then not be emptied at the end.
        QFile::setPermissions(path("locked/closed"), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
        QCOMPARE(namesAndSizes(collected.files), QStringList{"open.txt=1"});
        // The closed folder counts as one item, whatever it holds.
        QCOMPARE(
            collected.warnings,
            QStringList{QStringLiteral("in folder %1, 1 item could not be read; sending the rest")
                            .arg(path("locked"))});
    }

    void collectsCommandLinePaths_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("warnings");

        // The link inside tree/sub is left out here, though the row below that names the same link
        // directly gets its contents.
        QTest::addRow("file, then a folder's files")
            << QStringList{"single.bin", "tree/sub"}
            << QStringList{"single.bin=11", "b.txt=5", "c.txt=0", "z.txt=2"} << 0;
        QTest::addRow("a link given directly is followed, under its own name")
            << QStringList{"alias.bin"} << QStringList{"alias.bin=11"} << 0;
        QTest::addRow("a linked folder given directly is scanned")
            << QStringList{"tree/sub/link-to-dir"} << QStringList{"x.txt=9"} << 0;
        QTest::addRow("the same file twice is sent twice")
            << QStringList{"single.bin", "single.bin"}
            << QStringList{"single.bin=11", "single.bin=11"} << 0;
        // One path without files costs only a warning as long as another path yields something;
        // alone, the same folder is refused in the test further down.
        QTest::addRow("an empty folder beside a file warns")
            << QStringList{"nothing", "single.bin"} << QStringList{"single.bin=11"} << 1;
    }

    void collectsCommandLinePaths() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, expected);
        QFETCH(int, warnings);
        QStringList absolute;
        // The rows hold paths relative to the temporary folder, which would otherwise be looked up
        // from the working directory.
        for (const QString &relative : paths)
            absolute.append(path(relative));
        const CollectedSources collected = collectSources(absolute);
        QCOMPARE(namesAndSizes(collected.files), expected);
        QCOMPARE(collected.warnings.size(), warnings);
    }

    void refusesPathsThatCannotBeSent_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("message");

        // One missing path refuses the whole call, even though single.bin beside it could be sent.
        QTest::addRow("missing") << QStringList{"single.bin", "missing.txt"}
                                 << "no such file or folder";
        QTest::addRow("broken link") << QStringList{"broken"} << "no such file or folder";
        QTest::addRow("named pipe") << QStringList{"tree/pipe"} << "not a regular file or folder";
        QTest::addRow("only empty folders") << QStringList{"nothing"} << "nothing to send";
    }

    void refusesPathsThatCannotBeSent() {
        QFETCH(QStringList, paths);
        QFETCH(QString, message);
        // This runs for every row, and after the first the link is already there, so the call
        // fails harmlessly and its result is not checked.
        QFile::link(path("nowhere"), path("broken"));
        QStringList absolute;
        for (const QString &relative : paths)
            absolute.append(path(relative));
        try {
            // Only the exception counts: if the call returns, QFAIL ends the row as failed.
            collectSources(absolute);
            QFAIL("the paths were accepted");
        } catch (const UsageError &error) {
            QVERIFY2(error.message.contains(message), qPrintable(error.message));
        }
    }
};

QTEST_GUILESS_MAIN(SourcesTest)
#include "tst_cli_sources.moc"
