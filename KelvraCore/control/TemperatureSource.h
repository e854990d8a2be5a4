#pragma once

#include "KelvraCore/monitoring/HardwareSnapshot.h"

#include <optional>
#include <string>
#include <variant>

namespace kelvra {

struct HottestCPU {
    bool operator==(const HottestCPU&) const = default;
};

struct HottestGPU {
    bool operator==(const HottestGPU&) const = default;
};

/// Among the identified sensors.
struct HottestOverall {
    bool operator==(const HottestOverall&) const = default;
};

/// One sensor, identified or not.
struct ChosenSensor {
    std::string id;
    bool operator==(const ChosenSensor&) const = default;
};

/// The temperature that a curve follows.
using TemperatureSource = std::variant<HottestCPU, HottestGPU, HottestOverall, ChosenSensor>;

/// In °C. A machine that has never shown a CPU or a GPU reading follows its hottest sensor in that one's place, but a
/// category that was observed before and is missing now gives nothing.
[[nodiscard]] std::optional<double> temperature(const TemperatureSource& source, const HardwareSnapshot& snapshot,
                                                SensorCategorySet previouslyObserved);

} // namespace kelvra
