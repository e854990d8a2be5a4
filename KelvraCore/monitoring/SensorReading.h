#pragma once

#include "KelvraCore/monitoring/Sensor.h"

namespace kelvra {

struct SensorReading {
    Sensor sensor;
    double celsius = 0;

    [[nodiscard]] TemperatureLevel level() const { return thresholds(sensor.category).level(celsius); }
    /// Sorts by category, then by name as the user would: "CPU Core 2" before "CPU Core 10".
    [[nodiscard]] static bool displayOrder(const SensorReading& first, const SensorReading& second);

    bool operator==(const SensorReading&) const = default;
};

} // namespace kelvra
