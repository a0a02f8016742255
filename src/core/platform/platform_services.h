#pragma once

#include "platform/background_receiver.h"
#include "platform/launchers.h"
#include "platform/network_info.h"
#include "platform/pickers.h"
#include "platform/preference_store.h"
#include "platform/sleep_inhibitor.h"
#include "platform/standard_folders.h"
#include "platform/system_tray.h"

#include <memory>

namespace wendrift {

// The registry of platform services: the host fills it before the core starts, tests
// fill it with their own. A service the host cannot offer stays empty.
struct PlatformServices {
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<NetworkInfo> networkInfo;
    std::shared_ptr<StandardFolders> standardFolders;
    std::shared_ptr<FilePicker> filePicker;
    std::shared_ptr<FolderPicker> folderPicker;
    std::shared_ptr<Opener> opener;
    std::shared_ptr<UrlLauncher> urlLauncher;
    std::shared_ptr<SleepInhibitor> sleepInhibitor;
    std::shared_ptr<SystemTray> systemTray;
    std::shared_ptr<BackgroundReceiver> backgroundReceiver;
};

} // namespace wendrift
