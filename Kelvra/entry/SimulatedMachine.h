#pragma once

#include "platform/desktop/DesktopServices.h"
#include "platform/simulated/SimulatedPower.h"
#include "platform/simulated/SimulatedRestarter.h"
#include "platform/simulated/SimulatedScriptRunner.h"

namespace kelvra {

/// The simulated Mac that `kelvra-sim` works, with the helper of the desktop's bundle. Throws `std::runtime_error`.
class SimulatedMachine final {
public:
    static constexpr Edition edition{.title = "Kelvra (simulated Mac)", .folderName = "kelvra-sim"};

    explicit SimulatedMachine(DesktopServices& desktop) : SimulatedMachine(desktop, desktop.clock) {}
    /// The clock must agree with the system's by the time that the helper or any other program opens the Mac.
    SimulatedMachine(DesktopServices& desktop, const Clock& clock);

    [[nodiscard]] SimulatedMac& mac() { return mac_; }
    [[nodiscard]] MachineServices services();

private:
    SimulatedMac mac_;
    SimulatedPower power_;
    SimulatedServiceManager serviceManager_;
    SimulatedScriptRunner scripts_;
    SimulatedRestarter restarter_;
};

} // namespace kelvra
