/*
 * Steps through the introduction in a loop with the view: next() only asks for a scroll, and the
 * page changes when the view reports it through setCurrentPage.
 */
#include "controllers/onboarding_controller.h"

#include "controllers/app_services.h"

#include <algorithm>

namespace wendrift {

OnboardingController::OnboardingController(QObject *parent) : ScreenController(parent) {}

void OnboardingController::setCurrentPage(int page) {
    page = std::clamp(page, 0, pages - 1);
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged();
}

void OnboardingController::next() {
    if (isLast())
        finish();
    else
        emit scrollRequested(m_currentPage + 1);
}

void OnboardingController::skip() {
    if (!isLast())
        finish();
}

void OnboardingController::finish() {
    if (m_finished)
        return;
    // Set before the signals, so a handler that calls finish() again returns at once.
    m_finished = true;
    emit finishedChanged();
    if (services())
        services()->settingsAdaptor()->markOnboardingSeen();
    emit homeRequested();
}

} // namespace wendrift
