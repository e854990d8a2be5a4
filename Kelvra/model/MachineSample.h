#pragma once

#include "KelvraCore/insights/CPULoad.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "platform/ThermalPressure.h"

namespace kelvra {

/// All that one tick reads of the machine, gathered in one visit to the monitor's queue.
struct MachineSample {
    HardwareSnapshot snapshot;
    ThermalState thermalState = ThermalState::nominal;
    /// Only read for a snapshot without system power, for which it stands in as the measure of load.
    std::optional<CPULoad> cpuLoad;
};

} // namespace kelvra
