/*
 * Sets up simulated power, helper service, scripts and restarts around one simulated Mac, and
 * hands them out as the machine that the app runs on.
 */
#include "Kelvra/entry/SimulatedMachine.h"

#include "helper-protocol/HelperConstants.h"
#include "platform/common/UserFolders.h"

namespace kelvra {

// Members are built in the order of their declaration: mac_ must precede power_ and
// serviceManager_, and serviceManager_ must precede scripts_.
SimulatedMachine::SimulatedMachine(DesktopServices& desktop, const Clock& clock)
    : mac_(clock, SimulatedMac::sharedFolder()), power_(mac_, desktop.mainQueue),
      serviceManager_(desktop.bundle.path, HelperConstants::daemonPlistName, mac_, desktop.mainQueue),
      scripts_(serviceManager_, desktop.mainQueue), restarter_(desktop.logger("restart")) {}

MachineServices SimulatedMachine::services() {
    return {.applicationSupportFolder = userDataFolder() / edition.folderName,
            .hardware = mac_.hardware(),
            .powerSupply = power_,
            .sleep = power_,
            .connector = serviceManager_.connector(),
            .serviceManager = serviceManager_,
            .scripts = scripts_,
            .restarter = restarter_};
}

} // namespace kelvra
