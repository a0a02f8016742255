// The free-space warning of a request: its decision on given figures, and real measurements
// of a temporary folder, one that does not exist yet among them.
#include "transfer/free_space.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace wendrift;

// One pair of tests hands both figures to freeSpaceWarning; the other gives freeSpaceWarningFor a
// folder and lets it find the free space itself.
class TestFreeSpace : public QObject {
    Q_OBJECT

private slots:
    void decides_data() {
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<QString>("warning");

        constexpr qint64 gib = qint64(1) << 30;
        QTest::addRow("room to spare") << qint64(1000) << qint64(5000) << "";
        // A warning needs strictly more than is free, so an exact fit stays silent.
        QTest::addRow("exactly filled") << qint64(4096) << qint64(4096) << "";
        QTest::addRow("nothing to receive on a full disk") << qint64(0) << qint64(0) << "";
        // 4097 / 1024 is 4.001, which prints as 4.0: the decision is made on bytes, even where
        // both figures then read alike.
        QTest::addRow("one byte short")
            << qint64(4097) << qint64(4096) << "Not enough free space: 4.0 KB needed, 4.0 KB free";
        QTest::addRow("gigabytes") << qint64(4.52 * gib) << qint64(1.2 * gib)
                                   << "Not enough free space: 4.52 GB needed, 1.20 GB free";
        QTest::addRow("a full disk")
            << qint64(10) << qint64(0) << "Not enough free space: 10 B needed, 0 B free";
        // -1 stands for a free space that could not be found out; it silences the warning even for
        // the largest need.
        QTest::addRow("free space unknown")
            << std::numeric_limits<qint64>::max() << qint64(-1) << "";
    }

    void decides() {
        QFETCH(qint64, needed);
        QFETCH(qint64, available);
        QFETCH(QString, warning);
        QCOMPARE(freeSpaceWarning(needed, available), warning);
    }

    void measuresTheFolder_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<bool>("warned");

        // With needs of 0 and 2^63 - 1 the outcome is the same on whatever disk the tests run.
        const qint64 endless = std::numeric_limits<qint64>::max();
        QTest::addRow("the folder, nothing needed") << "." << qint64(0) << false;
        QTest::addRow("the folder, more than any disk holds") << "." << endless << true;
        // Neither folder is created. A warning here shows that the free space was still found and
        // did not come back as unknown.
        QTest::addRow("a folder still to be made") << "new/deeper" << endless << true;
    }

    void measuresTheFolder() {
        QFETCH(QString, relative);
        QFETCH(qint64, needed);
        QFETCH(bool, warned);
        const QTemporaryDir root;
        QVERIFY(root.isValid());

        const QString warning = freeSpaceWarningFor(root.filePath(relative), needed);
        if (!warned) {
            QCOMPARE(warning, QString());
            return;
        }
        // The free figure moves with whatever else writes to the disk meanwhile.
        QVERIFY2(warning.startsWith(
                     QStringLiteral("Not enough free space: 8589934592.00 GB needed, ")) &&
                     warning.endsWith(QStringLiteral(" free")),
                 qPrintable(warning));
    }
};

QTEST_GUILESS_MAIN(TestFreeSpace)
#include "tst_free_space.moc"
