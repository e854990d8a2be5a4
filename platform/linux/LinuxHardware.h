#pragma once

#include "platform/Hardware.h"
#include "platform/linux/BatteryRegistry.h"
#include "platform/linux/HwmonHIDSystem.h"
#include "platform/linux/HwmonSMC.h"
#include "platform/linux/LinuxFacts.h"
#include "platform/linux/ThermalZones.h"

namespace kelvra {

/// The machine whose file system starts at `root`, for reading only.
class LinuxHardware final {
public:
    LinuxHardware(const Path& root, const Clock& clock)
        : smc_(root, clock, SMCDevice::Access::unprivileged), hid_(root, clock), registry_(root, clock),
          thermalZones_(root, clock), facts_(root) {}

    [[nodiscard]] Hardware interfaces() { return {smc_, hid_, registry_, thermalZones_, facts_}; }

private:
    HwmonSMC smc_;
    HwmonHIDSystem hid_;
    BatteryRegistry registry_;
    ThermalZones thermalZones_;
    LinuxFacts facts_;
};

} // namespace kelvra
