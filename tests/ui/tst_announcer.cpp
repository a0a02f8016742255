// The announcer a screen reader hears: texts said together are spoken as one, each a
// sentence, so that a reader still busy with the first does not skip it; texts said apart
// are spoken apart.
#include "controllers/announcer.h"

#include <QSignalSpy>
#include <QTest>

using namespace wendrift;

class TestAnnouncer : public QObject {
    Q_OBJECT

private slots:
    void gathersWhatIsSaidTogether() {
        Announcer announcer;
        QSignalSpy said(&announcer, &Announcer::said);
        QSignalSpy spoken(&announcer, &Announcer::announced);

        announcer.say(QStringLiteral("Transfer Complete. 1 of 1 files sent."));
        announcer.say(QString());
        announcer.say(QStringLiteral("Kirito has left"));
        QCOMPARE(said.size(), 2);
        QVERIFY(spoken.isEmpty());
        QVERIFY(spoken.wait());
        QCOMPARE(spoken.size(), 1);
        QCOMPARE(spoken[0][0].toString(),
                 QStringLiteral("Transfer Complete. 1 of 1 files sent. Kirito has left."));

        // The same text again, later, is spoken again.
        announcer.say(QStringLiteral("Kirito has left"));
        QVERIFY(spoken.wait());
        QCOMPARE(spoken.size(), 2);
        QCOMPARE(spoken[1][0].toString(), QStringLiteral("Kirito has left."));
    }
};

QTEST_GUILESS_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
