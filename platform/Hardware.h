#pragma once

#include "platform/DeviceRegistry.h"
#include "platform/HIDEventSystem.h"
#include "platform/SMCService.h"
#include "platform/SystemFacts.h"
#include "platform/ThermalPressure.h"

namespace kelvra {

/// The interfaces through which a machine is read.
struct Hardware {
    SMCService& smc;
    HIDEventSystem& hid;
    DeviceRegistry& registry;
    ThermalPressure& thermalPressure;
    SystemFacts& facts;
};

} // namespace kelvra
