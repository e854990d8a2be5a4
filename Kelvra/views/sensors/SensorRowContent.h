#pragma once

#include "KelvraCore/monitoring/SensorReading.h"

#include <QString>

namespace kelvra {

class Preferences;

/// What a sensor's row says about its reading.
struct SensorRowContent {
    QString temperature;
    TemperatureLevel level = TemperatureLevel::cool;
    bool isPinned = false;
    bool isInMenuBar = false;
    /// False while the sensor has no value, when the level means nothing.
    bool hasReading = true;

    /// A reading that is not a number stands for a sensor that has no value just now.
    [[nodiscard]] static SensorRowContent of(const SensorReading& reading, const Preferences& preferences);

    /// "72.5°, Warm, pinned to the sidebar"
    [[nodiscard]] QString accessibilityValue() const;
};

} // namespace kelvra
