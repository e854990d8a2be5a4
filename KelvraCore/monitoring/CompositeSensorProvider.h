#pragma once

#include "KelvraCore/monitoring/HIDSensorProvider.h"
#include "KelvraCore/monitoring/SMCSensorProvider.h"
#include "KelvraCore/monitoring/SensorReading.h"

namespace kelvra {

/// Every SMC sensor, and after them the HID sensors of the categories that no identified SMC sensor covers.
class CompositeSensorProvider final {
public:
    /// The connection is null on a machine whose SMC cannot be opened.
    CompositeSensorProvider(SMCConnection* smc, HIDEventSystem& hid);

    [[nodiscard]] std::vector<Sensor> discover();
    /// In the sensors' order, leaving out those without a plausible value.
    [[nodiscard]] std::vector<SensorReading> read(const std::vector<Sensor>& sensors);
    /// Whether a sensor that gave no value at the last discovery gives one now, so that discovering again finds it.
    [[nodiscard]] bool hasWokenSensors();

private:
    [[nodiscard]] std::optional<double> celsius(const Sensor& sensor);

    std::optional<SMCSensorProvider> smc_;
    HIDSensorProvider hid_;
};

} // namespace kelvra
