#pragma once

#include "platform/launchers.h"
#include "platform/platform_services.h"

namespace wendrift {

// Opens files and folders with the desktop's default application: "xdg-open PATH",
// started detached, with the path as an argument and no shell.
class XdgOpener : public Opener {
public:
    bool open(const QString &path) override;
};

// Opens web addresses through the desktop's URL handling.
class DesktopUrlLauncher : public UrlLauncher {
public:
    // False when the address is not absolute or the desktop has no opener to hand it to.
    bool canOpen(const QUrl &url) override;
    bool open(const QUrl &url) override;
};

// The platform services of this host, each registered in its own guard: a service that
// cannot be set up is logged by name and left empty, and the others are still registered.
PlatformServices registerLinuxPlatformServices();

} // namespace wendrift
