/*
 * Presents the SMC and HID sensors as one provider. discover decides which of the two serves a
 * category, and read later sends each sensor back to the source it came from. Without an SMC
 * connection, HID serves alone.
 */
#include "KelvraCore/monitoring/CompositeSensorProvider.h"

#include "KelvraCore/monitoring/SensorCategorySet.h"

namespace kelvra {

CompositeSensorProvider::CompositeSensorProvider(SMCConnection* smc, HIDEventSystem& hid) : hid_(hid) {
    if (smc)
        smc_.emplace(*smc);
}

std::vector<Sensor> CompositeSensorProvider::discover() {
    std::vector<Sensor> sensors = smc_ ? smc_->discover() : std::vector<Sensor>();
    SensorCategorySet covered;
    // An unidentified SMC sensor does not cover its category, so the HID sensors of that category
    // are listed beside it.
    for (const Sensor& sensor : sensors)
        if (sensor.isIdentified)
            covered.insert(sensor.category);
    for (Sensor& sensor : hid_.discover())
        if (!covered.contains(sensor.category))
            sensors.push_back(std::move(sensor));
    return sensors;
}

std::vector<SensorReading> CompositeSensorProvider::read(const std::vector<Sensor>& sensors) {
    std::vector<SensorReading> readings;
    readings.reserve(sensors.size());
    // A sensor without a value is left out, so there may be fewer readings than sensors.
    for (const Sensor& sensor : sensors)
        if (const auto value = celsius(sensor))
            readings.push_back({.sensor = sensor, .celsius = *value});
    return readings;
}

bool CompositeSensorProvider::hasWokenSensors() {
    return (smc_ && smc_->hasWokenSensors()) || hid_.hasWokenSensors();
}

std::optional<double> CompositeSensorProvider::celsius(const Sensor& sensor) {
    if (sensor.source == Sensor::Source::hid)
        return hid_.celsius(sensor);
    return smc_ ? smc_->celsius(sensor) : std::nullopt;
}

} // namespace kelvra
