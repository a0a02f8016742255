#pragma once

#include "platform/system_tray.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class QWindow;

namespace wendrift {

class AppServices;

// The desktop's tray as Qt finds it: a status-notifier host on the session bus, or an X11
// tray.
class DesktopSystemTray : public SystemTray {
public:
    bool isAvailable() const override;
};

// Keeps the app receiving once its window is closed, when the user asked for that and the
// desktop has a tray: closing hides the window instead of quitting, and the tray icon offers
// Show, Receive and Quit. While the window is hidden the app announces itself as receiving,
// unless Receive is off; requests come as notifications. Once the window shows again, its
// home screen decides again.
class BackgroundTray : public QObject {
    Q_OBJECT
public:
    BackgroundTray(AppServices &services, QWindow &window, const SystemTray &tray,
                   QObject *parent = nullptr);

    bool isHidden() const { return m_hidden; }
    QAction &receiveAction() { return m_receive; }
    QAction &quitAction() { return m_quit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followSettings();
    void hideWindow();
    void showWindow();
    void windowShown();

    AppServices &m_services;
    QWindow &m_window;
    const SystemTray &m_tray;
    QSystemTrayIcon m_icon;
    QMenu m_menu;
    QAction m_show;
    QAction m_receive;
    QAction m_quit;
    bool m_hidden = false;
};

} // namespace wendrift
