// A receiver whose machine is busy: requests of many files, one after another, each get their
// answer while two competing processes keep both cores busy. Run alone by ctest, so that its
// load slows no other test.

#include "receiver_test.h"

#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

using namespace wendrift;
using namespace wendrift::test;

class ReceiveUnderLoadTest : public ReceiverTest {
    Q_OBJECT

private slots:
    // However the header's pieces and the previous connection's end fall between the
    // receiver's wake-ups, no connection is closed or timed out before it is answered.
    void everyRequestIsAnsweredWhileTheCoresAreBusy() {
        QVERIFY(m_root.isValid());
        Config config = testConfig();
        config.timings.headerTimeout = Timings{}.headerTimeout;
        startReceiver(config);
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, this,
                [](const IncomingRequestPtr &request) { request->reject(); });
        QList<FileEntry> files;
        for (int i = 0; i < 50000; ++i)
            files.append({QString::number(i), 0});
        const QByteArray header = buildTransferHeader(QStringLiteral("Mallory"), files);

        std::vector<std::unique_ptr<QProcess>> competitors;
        for (int i = 0; i < 2; ++i) {
            competitors.push_back(std::make_unique<QProcess>());
            competitors.back()->start(
                QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            QVERIFY(competitors.back()->waitForStarted());
        }

        constexpr int requests = 200;
        for (int i = 0; i < requests; ++i) {
            ScriptedSender sender(m_receiver->transfers.serverPort());
            QVERIFY(sender.waitConnected());
            sender.send(header);
            QTRY_VERIFY_WITH_TIMEOUT(sender.decision() || sender.isClosed(), patience);
            QVERIFY2(sender.decision() == 0,
                     qPrintable(QStringLiteral("request %1 got no answer: %2")
                                    .arg(i)
                                    .arg(sender.socket.errorString())));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), requests, patience);
        resetReceiver();
    }
};

QTEST_GUILESS_MAIN(ReceiveUnderLoadTest)
#include "tst_receive_under_load.moc"
