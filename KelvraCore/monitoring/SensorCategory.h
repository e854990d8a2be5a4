#pragma once

#include "KelvraCore/monitoring/TemperatureThresholds.h"
#include "support/RawValues.h"

namespace kelvra {

/// The part of the machine that a sensor measures, in the order of every list of categories.
enum class SensorCategory { cpu, gpu, memory, storage, battery, power, wireless, enclosure, other };

template <>
struct RawValues<SensorCategory> {
    static constexpr std::array texts{"cpu",   "gpu",      "memory",    "storage", "battery",
                                      "power", "wireless", "enclosure", "other"};
};

/// Whether heat in this part is a reason to cool harder.
[[nodiscard]] constexpr bool isSafetyRelevant(SensorCategory category) {
    return category <= SensorCategory::battery;
}

[[nodiscard]] constexpr TemperatureThresholds thresholds(SensorCategory category) {
    switch (category) {
    case SensorCategory::cpu:
    case SensorCategory::gpu: return {70, 90, 100};
    case SensorCategory::storage: return {50, 65, 75};
    case SensorCategory::battery: return {35, 45, 55};
    case SensorCategory::power: return {75, 95, 110};
    case SensorCategory::memory:
    case SensorCategory::wireless:
    case SensorCategory::enclosure:
    case SensorCategory::other: break;
    }
    return {50, 70, 85};
}

} // namespace kelvra
