/*
 * Turns closing the window into hiding it while the user's setting and the desktop's tray allow,
 * and drives the tray icon and its menu. The hidden flag links the parts: hiding sets it and hands
 * the Receive choice to the services, and the window becoming visible clears it and withdraws that
 * choice.
 */
#include "background_tray.h"

#include "bring_to_front.h"
#include "controllers/app_services.h"
#include "settings/settings_service.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

namespace wendrift {

bool DesktopSystemTray::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

BackgroundTray::BackgroundTray(AppServices &services, QWindow &window, const SystemTray &tray,
                               QObject *parent)
    : QObject(parent), m_services(services), m_window(window), m_tray(tray),
      m_show(tr("Show Wendrift")), m_receive(tr("Receive")), m_quit(tr("Quit")) {
    m_icon.setIcon(QIcon::fromTheme(QStringLiteral("io.github.wendrift.Wendrift"),
                                    QIcon(QStringLiteral(":/wendrift/tray.png"))));
    m_icon.setToolTip(QStringLiteral("Wendrift"));
    m_receive.setCheckable(true);
    // Set before the toggled handler is connected, so this initial state triggers nothing.
    m_receive.setChecked(true);
    m_menu.addAction(&m_show);
    m_menu.addAction(&m_receive);
    m_menu.addSeparator();
    m_menu.addAction(&m_quit);
    m_icon.setContextMenu(&m_menu);

    connect(&m_show, &QAction::triggered, this, &BackgroundTray::showWindow);
    connect(&m_quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    connect(&m_receive, &QAction::toggled, this, [this](bool on) {
        // While the window shows, a toggle is only kept in the action; hideWindow reads it at the
        // next close.
        if (m_hidden)
            m_services.setBackgroundReceiving(on);
    });
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    showWindow();
            });
    // A notification's click shows the window too.
    connect(&m_window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            windowShown();
    });
    connect(&m_services.settings(), &SettingsService::changed, this,
            &BackgroundTray::followSettings);
    m_window.installEventFilter(this);
    // Sets the icon's first state, since `changed` reports only later changes.
    followSettings();
}

bool BackgroundTray::eventFilter(QObject *watched, QEvent *event) {
    if (watched != &m_window || event->type() != QEvent::Close)
        return false;
    // Asked at each close, since the tray can vanish while running; without one, a hidden window
    // would have no icon to bring it back.
    if (!m_services.settings().keepReceiving() || !m_tray.isAvailable())
        return false;
    // Ignoring the event keeps the window from closing, and returning true keeps the event from
    // reaching it.
    event->ignore();
    hideWindow();
    return true;
}

void BackgroundTray::followSettings() {
    m_icon.setVisible(m_services.settings().keepReceiving() && m_tray.isAvailable());
}

void BackgroundTray::hideWindow() {
    m_hidden = true;
    m_window.hide();
    m_services.setBackgroundReceiving(m_receive.isChecked());
}

void BackgroundTray::showWindow() {
    // Leaves m_hidden alone: visibleChanged leads to windowShown, whichever way the window was
    // shown.
    bringToFront(m_window);
}

void BackgroundTray::windowShown() {
    if (!m_hidden)
        return;
    m_hidden = false;
    // An empty value, unlike false, lifts the override rather than turning receiving off.
    m_services.setBackgroundReceiving(std::nullopt);
}

} // namespace wendrift
