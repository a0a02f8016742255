/*
 * Builds the set of Linux services and implements the two that launch other programs. Registration
 * runs through a list of factories, each behind a guard that confines a failed construction to its
 * own slot, so the returned set can hold null entries. Paths are handed to xdg-open directly,
 * while URLs go through QDesktopServices.
 */
#include "linux_platform_services.h"

#include "background_tray.h"
#include "dialog_pickers.h"
#include "platform/json_preference_store.h"
#include "platform/logind_sleep_inhibitor.h"
#include "platform/system_network_info.h"
#include "platform/system_standard_folders.h"
#include "platform/systemd_background_receiver.h"
#include "support/logging.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <exception>
#include <functional>

namespace wendrift {

namespace {

const QString xdgOpen = QStringLiteral("xdg-open");

// The slot is assigned only after make() has returned, so a throwing factory leaves it as it was.
// Exceptions not derived from std::exception are not caught here and end the registration.
template<typename Service>
void registerGuarded(std::shared_ptr<Service> &slot, const char *name,
                     const std::function<std::shared_ptr<Service>()> &make) {
    try {
        slot = make();
    } catch (const std::exception &error) {
        qCWarning(lcPlatform).noquote()
            << "[Platform] Could not register the" << name << "service:" << error.what();
    }
}

} // namespace

bool XdgOpener::open(const QString &path) {
    // True means that xdg-open was started; whether it then managed to open the path is not known
    // here.
    return QProcess::startDetached(xdgOpen, {path});
}

bool DesktopUrlLauncher::canOpen(const QUrl &url) {
    // A URL without a scheme, such as docs/page, counts as relative and is refused before PATH is
    // searched.
    return url.isValid() && !url.isRelative() && !QStandardPaths::findExecutable(xdgOpen).isEmpty();
}

bool DesktopUrlLauncher::open(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}

PlatformServices registerLinuxPlatformServices() {
    PlatformServices services;
    // The interface type is spelled out because the compiler cannot deduce Service from a lambda
    // passed as a std::function; the concrete pointer then converts to the interface's.
    registerGuarded<StandardFolders>(services.standardFolders, "standard folders",
                                     [] { return std::make_shared<SystemStandardFolders>(); });
    registerGuarded<NetworkInfo>(services.networkInfo, "network information",
                                 [] { return std::make_shared<SystemNetworkInfo>(); });
    registerGuarded<PreferenceStore>(services.preferences, "preference store", [] {
        return std::make_shared<JsonPreferenceStore>(JsonPreferenceStore::defaultFilePath());
    });
    registerGuarded<Opener>(services.opener, "opener",
                            [] { return std::make_shared<XdgOpener>(); });
    registerGuarded<UrlLauncher>(services.urlLauncher, "URL launcher",
                                 [] { return std::make_shared<DesktopUrlLauncher>(); });
    registerGuarded<FilePicker>(services.filePicker, "file picker",
                                [] { return std::make_shared<DialogFilePicker>(); });
    registerGuarded<FolderPicker>(services.folderPicker, "folder picker",
                                  [] { return std::make_shared<DialogFolderPicker>(); });
    registerGuarded<SleepInhibitor>(services.sleepInhibitor, "sleep inhibitor",
                                    [] { return std::make_shared<LogindSleepInhibitor>(); });
    registerGuarded<SystemTray>(services.systemTray, "system tray",
                                [] { return std::make_shared<DesktopSystemTray>(); });
    registerGuarded<BackgroundReceiver>(services.backgroundReceiver, "background receiver", [] {
        return std::make_shared<SystemdBackgroundReceiver>();
    });
    return services;
}

} // namespace wendrift
