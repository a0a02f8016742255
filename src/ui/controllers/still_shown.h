#pragma once

#include <QObject>
#include <QPointer>

namespace wendrift {

// Taken by a screen controller's coroutine before it waits; after the wait it tells whether
// the screen is still shown. A controller lives exactly as long as its screen, so the screen
// is shown while the controller exists. When it is not, the coroutine must not touch the
// controller again:
//
//     const StillShown shown(this);
//     co_await something;
//     if (!shown)
//         co_return;
class StillShown {
public:
    explicit StillShown(QObject *controller) : m_controller(controller) {}

    explicit operator bool() const { return !m_controller.isNull(); }

private:
    QPointer<QObject> m_controller;
};

} // namespace wendrift
