#pragma once

#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/smc/ScriptedSMC.h"

#include <gmock/gmock.h>

namespace kelvra {

/// A simulated Mac, at first a bare one, whose SMC is replaced by a scripted one.
struct ScriptedHardware : testing::Test {
    ManualClock clock;
    SimulatedMac mac{clock, SimulatedModel::bare};
    ScriptedSMC smc;

    HardwareMonitor makeMonitor() {
        const Hardware rest = mac.hardware();
        return {{smc, rest.hid, rest.registry, rest.thermalPressure, rest.facts}, clock};
    }
};

} // namespace kelvra
