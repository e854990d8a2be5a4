#pragma once

#include "platform/Hardware.h"

#include <deque>
#include <functional>

namespace kelvra {

/// A machine's battery and HID sensors, with a test's own put in.
class ScriptedDevices final : public DeviceRegistry, public HIDEventSystem {
public:
    struct HIDSensor {
        /// With "tdie" in it a CPU sensor; with "nand" storage, "battery" the battery, "tdev" the enclosure. Anything
        /// else is unidentified.
        std::string product;
        std::optional<double> celsius;
    };

    /// Stands in for the machine's battery. The app reads it every five seconds.
    std::optional<PropertyDictionary> battery;
    /// Runs once, in the middle of the next read of the battery, as what happens while the hardware is being read.
    std::function<void()> duringNextBatteryRead;
    /// Listed after the machine's own. The app sees a new temperature at its next tick, but a new sensor only when it
    /// searches again, and none of a category that the SMC covers: on the `bare` model a test decides on all of them.
    std::deque<HIDSensor> hidSensors;
    /// Used in place of the machine's own by the apps that are made from now on. It must outlive them.
    SMCService* otherSMC = nullptr;

    explicit ScriptedDevices(Hardware machine) : machine_(machine) {}

    [[nodiscard]] Hardware hardware();

    [[nodiscard]] std::optional<PropertyDictionary> properties(std::string_view serviceClass) override;
    [[nodiscard]] std::optional<std::vector<std::shared_ptr<HIDService>>> services(HIDMatching matching) override;

private:
    Hardware machine_;
};

} // namespace kelvra
