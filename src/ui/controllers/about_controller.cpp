#include "controllers/about_controller.h"

#include "controllers/app_services.h"

#include <QCoreApplication>
#include <QDir>

namespace wendrift {

namespace {

// Set by the build: the project version, the configured site (may be empty) and where the
// shipped pages lie relative to the program's folder.
const QString buildVersion = QStringLiteral(WENDRIFT_VERSION);
const QString configuredWebsite = QStringLiteral(WENDRIFT_WEBSITE_URL);
const QString pagesFromProgram = QStringLiteral(WENDRIFT_PAGES_FROM_PROGRAM);

} // namespace

WebsiteLinks websiteLinks(const QString &configuredSite, const QString &applicationDir) {
    const QUrl website =
        configuredSite.isEmpty()
            ? QUrl::fromLocalFile(QDir::cleanPath(
                  QDir(applicationDir).filePath(pagesFromProgram + QStringLiteral("/index.html"))))
            : QUrl(configuredSite);
    // Resolved as a relative reference, the privacy page sits beside the root page: at the
    // site's root for "https://host", in the same folder for the shipped pages.
    return {website, website.resolved(QUrl(QStringLiteral("privacy.html")))};
}

AboutController::AboutController(QObject *parent)
    : ScreenController(parent),
      m_links(websiteLinks(configuredWebsite, QCoreApplication::applicationDirPath())) {}

QString AboutController::version() const {
    return tr("Version %1").arg(buildVersion);
}

QString AboutController::siteLabel() const {
    const QString host = m_links.website.host();
    return host.isEmpty() ? tr("Pages shipped with Wendrift") : host;
}

void AboutController::openWebsite() {
    open(m_links.website);
}

void AboutController::openPrivacyPolicy() {
    open(m_links.privacy);
}

void AboutController::open(const QUrl &url) {
    if (!services())
        return;
    UrlLauncher *launcher = services()->platform().urlLauncher.get();
    const bool opened = launcher && launcher->canOpen(url) && launcher->open(url);
    // The browser takes the page out of the app's sight: what became of it is said.
    services()->announcer()->say(opened ? tr("Opened in your browser")
                                        : tr("The page could not be opened"));
}

} // namespace wendrift
