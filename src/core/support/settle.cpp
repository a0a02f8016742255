#include "support/settle.h"

#include <QCoreApplication>
#include <QTimer>

namespace wendrift {

bool runEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit) {
    // The timer also wakes a wait for events when nothing else comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(limit);
    while (!done() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
    return done();
}

} // namespace wendrift
