#pragma once

#include "controllers/screen_controller.h"

#include <QtQml/qqmlregistration.h>

namespace wendrift {

// The first launch's introduction: which of its pages is shown, what the main button and
// "Skip" do there, and finishing, which records that onboarding was seen and hands over to
// the home screen, once. The screen scrolls and draws; the rules live here.
class OnboardingController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool isLast READ isLast NOTIFY currentPageChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finishedChanged)

public:
    explicit OnboardingController(QObject *parent = nullptr);

    static constexpr int pages = 3;
    int pageCount() const { return pages; }

    // The page nearest to the middle of the view, as the user swipes or the view scrolls.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    bool isLast() const { return m_currentPage == pages - 1; }
    bool isFinished() const { return m_finished; }

    // The main button: the next page, or on the last page the end of onboarding.
    Q_INVOKABLE void next();
    // "Skip", offered on every page but the last.
    Q_INVOKABLE void skip();
    // Records that onboarding was seen, without waiting for the store, and asks for the
    // home screen. Only the first call counts.
    Q_INVOKABLE void finish();

signals:
    void currentPageChanged();
    void finishedChanged();
    // Scroll the pages to this one.
    void scrollRequested(int page);
    // Replace the onboarding by the home screen.
    void homeRequested();

private:
    int m_currentPage = 0;
    bool m_finished = false;
};

} // namespace wendrift
