#pragma once

#include <QWindow>

namespace wendrift {

// Shows the window over the others and asks for the keyboard focus. A window manager may
// refuse the focus to a program the user is not using (X11 often does); the window is
// still shown.
inline void bringToFront(QWindow &window) {
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
}

} // namespace wendrift
