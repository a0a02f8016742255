#pragma once

#include <QString>
#include <QUrl>

namespace wendrift {

// Opens a file or folder with the desktop's default application.
class Opener {
public:
    virtual ~Opener() = default;

    virtual bool open(const QString &path) = 0;
};

// Opens a web address in the user's browser.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;

    virtual bool canOpen(const QUrl &url) = 0;
    virtual bool open(const QUrl &url) = 0;
};

} // namespace wendrift
