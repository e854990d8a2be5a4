#pragma once

#include "platform/simulated/SimulatedModel.h"

#include <string>
#include <vector>

namespace kelvra {

/// What a simulated model is built of.
struct MacBlueprint {
    /// What warms a sensor: the chip, which follows the load within seconds, or the board, which lags by minutes.
    enum class Heat { chip, board, none };
    enum class FanSwitch { modeKeyAndTestSwitch, modeKey, bitMask };
    enum class Numbers { floating, fixedPoint };

    struct Sensor {
        /// An SMC key or a HID product.
        std::string name;
        Heat heat;
        /// How much of that heat's rise above the room reaches it. The one at 1 is the hottest CPU sensor.
        double share;
    };

    std::string identifier;
    bool hasSMC = true;
    Numbers numbers = Numbers::floating;
    bool reportsPower = true;
    bool hasBattery = true;
    std::size_t fanCount = 0;
    FanSwitch fanSwitch = FanSwitch::modeKey;
    std::vector<Sensor> smcSensors;
    std::vector<Sensor> hidSensors;

    [[nodiscard]] static const MacBlueprint& of(SimulatedModel model);
};

} // namespace kelvra
