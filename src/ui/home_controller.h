#pragma once

#include "models/file_source.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class AppServices;
class DiscoveryService;
class ShareIntentService;

// The state of the home screen's frame: which tab is shown, and with it whether this
// device is in receiving mode; the files handed in by the share intake. The screen draws
// `currentTab` and reports page changes; the rules live here.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wendrift::AppServices *services READ services WRITE setServices NOTIFY
                   servicesChanged REQUIRED)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)

public:
    enum Tab { Receive = 0, Send = 1 };
    Q_ENUM(Tab)

    explicit HomeController(QObject *parent = nullptr);
    // Leaves receiving mode: a device without its home screen is not waiting for files.
    ~HomeController() override;

    AppServices *services() const { return m_services; }
    // Takes the references the controller keeps to the end; set once, when the screen is made.
    void setServices(AppServices *services);

    int currentTab() const { return m_currentTab; }
    QList<FileSource> sharedFiles() const { return m_sharedFiles; }

    // Shows the tab; the one already shown is left alone.
    Q_INVOKABLE void switchTab(int index);
    // The paged view settled on a page after a drag.
    Q_INVOKABLE void onPageChanged(int index);
    // The screen has been drawn once: take waiting shared files, follow the share intake,
    // and set the receiving mode of the tab then shown.
    Q_INVOKABLE void firstFrameDrawn();
    // Takes whatever waits in the share intake and shows the Send tab for it.
    void consumeShareIntent();

signals:
    void servicesChanged();
    void currentTabChanged();
    void sharedFilesChanged();

private:
    void showTab(int index);

    AppServices *m_services = nullptr;
    QPointer<DiscoveryService> m_discovery;
    QPointer<ShareIntentService> m_shareIntent;
    int m_currentTab = Receive;
    QList<FileSource> m_sharedFiles;
    bool m_drawn = false;
};

} // namespace wendrift
