/*
 * Builds the desktop's services and gathers them, with those of the watched machine, into one
 * Platform. The services share one clock, main queue and log, and the settings are written out
 * when the application announces its end.
 */
#include "platform/desktop/DesktopServices.h"

#include "platform/common/UserFolders.h"
#include "platform/desktop/updates/FeedUpdater.h"

#include <fmt/core.h>

namespace kelvra {

// Members are initialised in the order of the header, whatever the order here: the clock, queue
// and log come before the settings that use them. The subscription is declared last, so it is
// destroyed first, while the application and the settings still exist.
DesktopServices::DesktopServices(const Edition& edition, Bundle appBundle)
    : bundle(std::move(appBundle)), appearance(QDBusConnection::sessionBus()),
      defaults(userConfigFolder() / edition.folderName / "defaults.json", clock, mainQueue, logger("defaults")),
      loginItem(userConfigFolder() / "autostart" / fmt::format("{}.desktop", edition.folderName), edition.title,
                bundle.path / "Kelvra"),
      notifications(QDBusConnection::sessionBus(), edition.title),
      workspace(QDBusConnection::sessionBus(), logger("workspace")),
      savesAtQuit_(application.onWillTerminate([this] { defaults.synchronize(); })) {}

// The clock and appearance passed in reach the Platform only; the settings and the updater keep to
// the desktop's own clock.
Platform DesktopServices::platformFor(const MachineServices& machine, Clock& appClock, Appearance& appAppearance) {
    return {.bundle = bundle,
            .user = {.loginName = loginName(),
                     .homeFolder = homeFolder(),
                     .applicationSupportFolder = machine.applicationSupportFolder},
            .clock = appClock,
            .mainQueue = mainQueue,
            .log = log,
            .hardware = machine.hardware,
            .powerSupply = machine.powerSupply,
            .sleep = machine.sleep,
            .processes = processes,
            .connector = machine.connector,
            .serviceManager = machine.serviceManager,
            .scripts = machine.scripts,
            .restarter = machine.restarter,
            .application = application,
            .appearance = appAppearance,
            .defaults = defaults,
            .dialogs = dialogs,
            .loginItem = loginItem,
            .notifications = notifications,
            .workspace = workspace,
            .makeUpdater = [this] { return FeedUpdater::make(bundle, defaults, clock, mainQueue, logger("updates")); }};
}

} // namespace kelvra
