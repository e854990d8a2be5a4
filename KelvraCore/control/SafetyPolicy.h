#pragma once

#include "KelvraCore/monitoring/SensorReading.h"

#include <cmath>

namespace kelvra {

/// When a part is so hot that the fans must run at full speed.
struct SafetyPolicy {
    /// How far below its critical temperature a part must cool to end an emergency.
    static constexpr double recoveryMargin = 5;

    /// Whether the reading is one that cooling may rely on.
    [[nodiscard]] static bool isUsable(const SensorReading& reading) {
        return reading.sensor.isIdentified && isSafetyRelevant(reading.sensor.category) &&
               std::isfinite(reading.celsius);
    }

    [[nodiscard]] static bool isEmergency(const SensorReading& reading, bool wasInEmergency) {
        const double limit = thresholds(reading.sensor.category).critical - (wasInEmergency ? recoveryMargin : 0);
        return isUsable(reading) && reading.celsius >= limit;
    }
};

} // namespace kelvra
