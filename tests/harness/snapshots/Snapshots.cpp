/*
 * Builds sensor readings, fans and snapshots with plausible defaults, so that a test states only
 * the values it cares about. The larger builders are put together from the smaller ones.
 */
#include "tests/harness/snapshots/Snapshots.h"

namespace kelvra {

SensorReading makeReading(SensorCategory category, double celsius, const std::string& name) {
    // Name, raw key and id all derive from this, so two unnamed readings of one category share an
    // id such as "smc.cpu".
    const std::string key = name.empty() ? std::string(rawValue(category)) : name;
    return {.sensor = {.id = "smc." + key, .name = key, .category = category, .rawKey = key, .isIdentified = true},
            .celsius = celsius};
}

SensorReading makeUnidentifiedReading(double celsius, const std::string& name) {
    SensorReading reading = makeReading(SensorCategory::other, celsius, name);
    reading.sensor.isIdentified = false;
    return reading;
}

FanStatus makeFan(int index, double rpm) {
    return {.index = index,
            .name = FanStatus::nameForIndex(index, 2),
            .currentRPM = rpm,
            .minimumRPM = 1200,
            .maximumRPM = 6000,
            .hasKnownLimits = true};
}

HardwareSnapshot makeSnapshot(std::vector<SensorReading> readings, std::vector<FanStatus> fans, Date date) {
    return {.date = date, .readings = std::move(readings), .fans = std::move(fans)};
}

HardwareSnapshot snapshotWithCPU(double celsius, Date date) {
    return makeSnapshot({makeReading(SensorCategory::cpu, celsius)}, {makeFan(0), makeFan(1)}, date);
}

} // namespace kelvra
