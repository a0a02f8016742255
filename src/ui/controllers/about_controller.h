#pragma once

#include "controllers/screen_controller.h"

#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// The product's web pages: the site's root page and its privacy page beside it.
struct WebsiteLinks {
    QUrl website;
    QUrl privacy;

    bool operator==(const WebsiteLinks &) const = default;
};

// The pages of the configured site; with none configured, the pages shipped with the app,
// found from the folder of the running program, so that they open offline.
WebsiteLinks websiteLinks(const QString &configuredSite, const QString &applicationDir);

// The About section: the version of this build, the product's site, and its two links,
// which open in the user's browser.
class AboutController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QUrl websiteUrl READ websiteUrl CONSTANT)
    Q_PROPERTY(QUrl privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QString siteLabel READ siteLabel CONSTANT)

public:
    explicit AboutController(QObject *parent = nullptr);

    // "Version 1.0.0", from the build's project version.
    QString version() const;
    QUrl websiteUrl() const { return m_links.website; }
    QUrl privacyUrl() const { return m_links.privacy; }
    // The site's host name; the shipped pages have none and are named as such.
    QString siteLabel() const;

    // Open the page in the browser when one can, and say whether it opened.
    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void openPrivacyPolicy();

private:
    void open(const QUrl &url);

    const WebsiteLinks m_links;
};

} // namespace wendrift
