#pragma once

#include <QGuiApplication>
#include <QString>
#include <QWindow>

namespace wendrift {

// Shows the window over the others and asks for the keyboard focus. A window manager may
// refuse the focus to a program the user is not using (X11 often does); the window is
// still shown. A Wayland compositor gives the focus to the holder of an activation token,
// such as the one the desktop launched a later start with: Qt's Wayland plugin activates
// with the token it finds in XDG_ACTIVATION_TOKEN. It is cleared after, so that no program
// started from here inherits it.
inline void bringToFront(QWindow &window, const QString &activationToken = {}) {
    const bool withToken = !activationToken.isEmpty() &&
                           QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (withToken)
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
    if (withToken)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

} // namespace wendrift
