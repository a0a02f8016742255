/*
 * Ties the shown tab to the device's receiving mode and brings shared files into the Send tab. Tab
 * changes from taps, page drags and the share intake meet in showTab, which sets the mode to
 * match. The services must be set before firstFrameDrawn, because that runs its work once and
 * skips what depends on a service still null.
 */
#include "home_controller.h"

#include "app_services.h"
#include "services/discovery_service.h"
#include "services/share_intent_service.h"

namespace wendrift {

HomeController::HomeController(QObject *parent) : QObject(parent) {}

HomeController::~HomeController() {
    if (m_discovery)
        m_discovery->setReceivingMode(false);
}

void HomeController::setServices(AppServices *services) {
    if (m_services || !services)
        return;
    m_services = services;
    m_discovery = &services->discovery();
    m_shareIntent = &services->shareIntent();
    emit servicesChanged();
}

void HomeController::switchTab(int index) {
    if (index == m_currentTab)
        return;
    showTab(index);
}

void HomeController::onPageChanged(int index) {
    // A page change that the animation of switchTab caused lands here with the tab it set.
    if (index == m_currentTab)
        return;
    showTab(index);
}

void HomeController::showTab(int index) {
    m_currentTab = index;
    emit currentTabChanged();
    if (m_discovery)
        m_discovery->setReceivingMode(index == Receive);
}

void HomeController::firstFrameDrawn() {
    if (m_drawn)
        return;
    m_drawn = true;
    // Files that arrived before the connection below are fetched by this direct call. It can
    // switch to Send, so the receiving mode is set after it, from the tab that results.
    consumeShareIntent();
    if (m_shareIntent)
        connect(m_shareIntent, &ShareIntentService::changed, this,
                &HomeController::consumeShareIntent);
    if (m_discovery)
        m_discovery->setReceivingMode(m_currentTab == Receive);
}

void HomeController::consumeShareIntent() {
    if (!m_shareIntent || !m_shareIntent->hasPendingFiles())
        return;
    const QList<FileSource> files = m_shareIntent->consumePendingFileSources();
    if (files.isEmpty())
        return;
    m_sharedFiles = files;
    emit sharedFilesChanged();
    // Does nothing when Send is already shown; sharedFilesChanged is then the whole notice.
    switchTab(Send);
}

} // namespace wendrift
