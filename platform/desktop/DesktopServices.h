#pragma once

#include "platform/LogSubsystem.h"
#include "platform/Platform.h"
#include "platform/common/ProcessLog.h"
#include "platform/common/ProcfsProcessTable.h"
#include "platform/common/SystemClock.h"
#include "platform/desktop/AutostartEntry.h"
#include "platform/desktop/DefaultsFile.h"
#include "platform/desktop/DesktopAppearance.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/DesktopDialogs.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/DesktopWorkspace.h"
#include "platform/desktop/MainQueue.h"

namespace kelvra {

/// What keeps the app's bundles apart on one desktop.
struct Edition {
    /// What the user sees it called.
    const char* title;
    /// Names its folders of settings and of runtime files, and its autostart entry.
    const char* folderName;
};

/// The part of the platform that belongs to the machine that the app watches.
struct MachineServices {
    Path applicationSupportFolder;
    Hardware hardware;
    PowerSupply& powerSupply;
    SleepWatcher& sleep;
    ServiceConnector& connector;
    ServiceManager& serviceManager;
    ScriptRunner& scripts;
    Restarter& restarter;
};

/// The part of the platform that is the same whichever machine the app watches. Needs the `QApplication`.
class DesktopServices final {
public:
    DesktopServices(const Edition& edition, Bundle appBundle);

    /// The whole platform, which this and the machine's services are to outlive.
    [[nodiscard]] Platform platformFor(const MachineServices& machine) {
        return platformFor(machine, clock, appearance);
    }
    /// With a time and a look that are not the desktop's.
    [[nodiscard]] Platform platformFor(const MachineServices& machine, Clock& appClock, Appearance& appAppearance);

    /// Writes where the diagnostics report finds it.
    [[nodiscard]] Logger logger(std::string category) { return {log, logSubsystem, std::move(category)}; }

    const Bundle bundle;
    SystemClock clock;
    MainQueue mainQueue;
    ProcessLog log{clock};
    ProcfsProcessTable processes;
    DesktopApplication application;
    DesktopAppearance appearance;
    DefaultsFile defaults;
    DesktopDialogs dialogs;
    AutostartEntry loginItem;
    DesktopNotifications notifications;
    DesktopWorkspace workspace;

private:
    Subscription savesAtQuit_;
};

} // namespace kelvra
