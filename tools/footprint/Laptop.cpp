/*
 * Writes the settings into a new home before any program can read them, then sets up the simulated
 * laptop with its helper.
 */
#include "tools/footprint/Laptop.h"

#include "Kelvra/entry/SimulatedMachine.h"
#include "helper-protocol/HelperConstants.h"
#include "platform/common/UserFolders.h"
#include "platform/simulated/DaemonProcess.h"
#include "support/json/JSON.h"
#include "tests/harness/Environment.h"

namespace kelvra {

Laptop::Laptop(const CoolingSettings& cooling) {
    moveHomeTo(home_.path());
    home_.write(userConfigFolder() / SimulatedMachine::edition.folderName / "defaults.json",
                jsonText({{"cooling", {{"data", cooling.toJSON()}}}}));
    mac_.emplace(clock_, SimulatedMac::sharedFolder());
    mac_->set("helper=enabled");
    mac_->set("load=0.6");
}

// Members are destroyed after this body, so the helper stops while its home still exists.
Laptop::~Laptop() {
    DaemonProcess(SimulatedMac::sharedFolder(), HelperConstants::helperLabel).stop();
}

} // namespace kelvra
