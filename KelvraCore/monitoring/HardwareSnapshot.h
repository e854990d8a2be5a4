#pragma once

#include "KelvraCore/monitoring/BatteryInfo.h"
#include "KelvraCore/monitoring/CategorySummary.h"
#include "KelvraCore/monitoring/FanStatus.h"
#include "KelvraCore/monitoring/SensorCategorySet.h"
#include "support/Date.h"

#include <vector>

namespace kelvra {

enum class UnidentifiedSensors { excluded, included };

/// One complete sample of the machine. A default one is empty, as before the first sample.
struct HardwareSnapshot {
    Date date = distantPast;
    /// When the monitor began to ask the hardware for it, on the clock's uptime.
    Instant askedAt;
    /// How long the machine had slept by then, on the clock's `timeAsleep`: a snapshot that the machine slept through
    /// tells how it was before.
    Seconds timeAsleep{};
    /// The SMC's by key, then the HID services' by id. A sensor without a plausible value is among
    /// `sensorsWithoutValue` instead.
    std::vector<SensorReading> readings;
    /// By index.
    std::vector<FanStatus> fans;
    std::optional<BatteryInfo> battery;
    /// In watts.
    std::optional<double> systemPower;
    /// The sensors that the devices list but that gave no plausible value in time for this snapshot, as a driver that
    /// is slow to answer does: still there, only without a value just now. By id.
    std::vector<Sensor> sensorsWithoutValue;

    /// Among the identified sensors, of all categories or of the given ones. The first of several equals wins.
    [[nodiscard]] std::optional<SensorReading> hottest() const;
    [[nodiscard]] std::optional<SensorReading> hottest(SensorCategorySet categories) const;
    [[nodiscard]] std::optional<SensorReading> reading(std::string_view id) const;
    /// One for each category that has readings, in the categories' order, counting its sensors without a value too.
    [[nodiscard]] std::vector<CategorySummary> summaries(UnidentifiedSensors unidentified) const;
    /// Among the identified sensors of the safety-relevant categories.
    [[nodiscard]] TemperatureLevel worstLevel() const;
    /// Those with a value and those without, of all categories.
    [[nodiscard]] int sensorCount(UnidentifiedSensors unidentified) const;
};

} // namespace kelvra
