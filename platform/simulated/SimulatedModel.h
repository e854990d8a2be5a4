#pragma once

#include "support/RawValues.h"

namespace kelvra {

enum class SimulatedModel {
    /// Two fans with "F0Md" and "Ftst", some sixty sensors, a battery.
    laptop,
    /// One fan with "F0md", no battery.
    desktop,
    /// Two fans with only "FS! ", fixed-point values, a battery, no "PSTR".
    legacy,
    /// No fans, a battery.
    fanless,
    /// No SMC, no sensors, no battery.
    bare
};

template <>
struct RawValues<SimulatedModel> {
    static constexpr std::array texts{"laptop", "desktop", "legacy", "fanless", "bare"};
};

} // namespace kelvra
