#pragma once

#include "support/cancel_token.h"
#include "support/file_descriptor.h"
#include "support/wakeup.h"

#include <QCoroTask>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <thread>

namespace wendrift {

// Runs the blocking data phase of a transfer on a thread of its own, so that file data moves
// by plain system calls while the event loop stays free. The job waits on its descriptors
// through waitFor(), which also ends when the owner asks it to stop. The owner wakes at the
// job's reports (news it should hear of at once; they merge while it is busy) and reads the
// job's progress on its own rhythm.
class DataThread {
public:
    using Job = std::function<void(DataThread &)>;

    // What a wait in the job ended by.
    enum class Wait { ready, stopped, timedOut };

    explicit DataThread(Job job);
    // Asks the job to stop and waits for it.
    ~DataThread();
    DataThread(const DataThread &) = delete;
    DataThread &operator=(const DataThread &) = delete;

    // Owner's side.
    void stop();
    // Stops the job as soon as the token is cancelled, or now when it is already.
    void stopWhenCancelled(const CancelToken &token);
    bool finished() const { return m_finished.load(std::memory_order_acquire); }
    // Resumes at the job's next report, at its end, or when the timeout passes.
    QCoro::Task<> nextReport(std::chrono::milliseconds timeout);
    // Throws what the job threw, once it has finished.
    void rethrow() const;

    // Job's side.
    // Waits until the descriptor is ready for `events` (poll's), a stop is asked, or the
    // timeout passes, however often a signal interrupts it. A hang-up or error on the
    // descriptor counts as ready: the next call on it tells what happened. Throws when the
    // wait itself fails.
    Wait waitFor(int fd, short events, std::chrono::milliseconds timeout) const;
    bool stopAsked() const { return m_stopAsked.load(std::memory_order_relaxed); }
    void report();

private:
    void run(const Job &job);

    FileDescriptor m_stopFd; // readable once a stop is asked, for waits to poll beside their own
    std::atomic<bool> m_stopAsked{false};
    Wakeup m_reports;
    std::atomic<bool> m_reportPending{false};
    std::atomic<bool> m_finished{false};
    std::exception_ptr m_error;
    QMetaObject::Connection m_stopOnCancel;
    std::thread m_thread;
};

} // namespace wendrift
