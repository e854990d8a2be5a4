#pragma once

#include "KelvraCore/monitoring/SensorReading.h"

namespace kelvra {

/// The readings of one category, of which there is at least one.
struct CategorySummary {
    SensorCategory category = SensorCategory::other;
    /// The first of several equally hot ones.
    SensorReading hottest;
    double average = 0;
    int count = 0;

    [[nodiscard]] TemperatureLevel level() const { return hottest.level(); }

    bool operator==(const CategorySummary&) const = default;
};

} // namespace kelvra
