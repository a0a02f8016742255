#pragma once

#include <QCoroTask>

namespace wendrift {

// The receiver that runs while the app is closed, as a service of the user's session. It
// holds the ports the app needs, so the app may have to stop it.
class BackgroundReceiver {
public:
    virtual ~BackgroundReceiver() = default;

    // Whether it runs now; false where the session has no service manager.
    virtual QCoro::Task<bool> isRunning() = 0;
    // Stops it and waits until it has ended; false when it could not be stopped.
    virtual QCoro::Task<bool> stop() = 0;
};

} // namespace wendrift
