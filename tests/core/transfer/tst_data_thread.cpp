// The thread that moves file data, on its own: its waits on a real socket pair, its stop
// (also by its transfer's cancel), its reports to the owner and the error it hands back.

#include "transfer/data_thread.h"

#include <QCoroTask>
#include <QTest>

#include <csignal>

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace wendrift;

namespace {

constexpr int patience = 10000; // ms

// A signal whose handler does nothing: it only interrupts a wait in progress.
void interruptOnly(int) {}

struct SocketPair {
    SocketPair() { QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~SocketPair() {
        for (int fd : fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    void closePeer() {
        ::close(fds[1]);
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
};

} // namespace

class DataThreadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        struct sigaction action {};
        action.sa_handler = interruptOnly;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: poll returns EINTR
        QCOMPARE(::sigaction(SIGUSR1, &action, nullptr), 0);
    }

    // A wait ends by what happens to the descriptor, by a stop, or at its timeout, and a
    // stream of signals neither ends it early nor keeps it going past its timeout.
    void waits_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("expected");
        QTest::addRow("the peer writes") << "write" << 60000 << int(DataThread::Wait::ready);
        QTest::addRow("the peer hangs up") << "hang up" << 60000 << int(DataThread::Wait::ready);
        QTest::addRow("the owner stops it") << "stop" << 60000 << int(DataThread::Wait::stopped);
        QTest::addRow("its transfer is cancelled")
            << "cancel" << 60000 << int(DataThread::Wait::stopped);
        QTest::addRow("nothing happens") << "nothing" << 100 << int(DataThread::Wait::timedOut);
        QTest::addRow("signals keep coming") << "signals" << 300 << int(DataThread::Wait::timedOut);
    }

    void waits() {
        QFETCH(QString, meanwhile);
        QFETCH(int, timeoutMs);
        QFETCH(int, expected);
        SocketPair pair;
        std::atomic<int> outcome{-1};
        std::atomic<bool> waiting{false};
        pthread_t jobThread{};
        DataThread thread([&](DataThread &self) {
            jobThread = ::pthread_self();
            waiting = true;
            outcome = int(self.waitFor(pair.fds[0], POLLIN, std::chrono::milliseconds(timeoutMs)));
        });
        CancelToken token;
        thread.stopWhenCancelled(token);
        QVERIFY(QTest::qWaitFor([&] { return waiting.load(); }, patience));

        if (meanwhile == QLatin1String("write"))
            QCOMPARE(::write(pair.fds[1], "x", 1), 1);
        else if (meanwhile == QLatin1String("hang up"))
            pair.closePeer();
        else if (meanwhile == QLatin1String("stop"))
            thread.stop();
        else if (meanwhile == QLatin1String("cancel"))
            token.cancel();
        const auto givenUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
        while (!thread.finished() && std::chrono::steady_clock::now() < givenUp) {
            if (meanwhile == QLatin1String("signals"))
                ::pthread_kill(jobThread, SIGUSR1);
            QTest::qWait(20);
        }
        QVERIFY2(thread.finished(), "the wait did not end");
        QCOMPARE(outcome.load(), expected);
    }

    // Reports made while the owner is busy reach it as one; one made after the owner heard
    // the last reaches it again.
    void reportsMerge() {
        std::atomic<bool> reported{false};
        std::atomic<bool> reportAgain{false};
        DataThread thread([&](DataThread &self) {
            for (int i = 0; i < 10000; ++i)
                self.report();
            reported = true;
            while (!reportAgain && !self.stopAsked())
                std::this_thread::sleep_for(1ms);
            self.report();
            while (!self.stopAsked())
                std::this_thread::sleep_for(1ms);
        });
        // The owner runs no event loop while the job reports.
        while (!reported)
            std::this_thread::sleep_for(1ms);
        int heard = 0;
        const auto listen = [&] {
            QCoro::connect(thread.nextReport(std::chrono::milliseconds(patience)), this,
                           [&] { ++heard; });
        };

        listen();
        QTRY_COMPARE_WITH_TIMEOUT(heard, 1, patience);
        listen();
        QTest::qWait(100);
        QCOMPARE(heard, 1);
        reportAgain = true;
        QTRY_COMPARE_WITH_TIMEOUT(heard, 2, patience);
    }

    // What the job throws reaches the owner once the job has ended.
    void aFailureReachesTheOwner() {
        DataThread thread([](DataThread &) { throw std::runtime_error("disk on fire"); });
        QVERIFY(QTest::qWaitFor([&] { return thread.finished(); }, patience));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, thread.rethrow());
    }
};

QTEST_GUILESS_MAIN(DataThreadTest)
#include "tst_data_thread.moc"
