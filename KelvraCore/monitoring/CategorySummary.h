#pragma once

#include "KelvraCore/monitoring/SensorReading.h"

namespace kelvra {

/// The readings of one category, of which there is at least one.
struct CategorySummary {
    SensorCategory category = SensorCategory::other;
    /// The first of several equally hot ones.
    SensorReading hottest;
    /// Of the readings with a value.
    double average = 0;
    /// Of the category's sensors, those without a value just now among them, since a late one is still there.
    int count = 0;

    [[nodiscard]] TemperatureLevel level() const { return hottest.level(); }

    bool operator==(const CategorySummary&) const = default;
};

} // namespace kelvra
