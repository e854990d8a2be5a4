#pragma once

#include "KelvraCore/monitoring/Sensor.h"
#include "platform/HIDEventSystem.h"

#include <unordered_map>

namespace kelvra {

class HIDSensorProvider final {
public:
    explicit HIDSensorProvider(HIDEventSystem& system) : system_(system) {}

    /// The temperature services that read plausibly just now, in id order.
    [[nodiscard]] std::vector<Sensor> discover();
    /// Empty without a plausible value, and for a sensor that the latest discovery did not find.
    [[nodiscard]] std::optional<double> celsius(const Sensor& sensor);
    /// Whether a service that gave no value at the last discovery gives one now.
    [[nodiscard]] bool hasWokenSensors();

private:
    HIDEventSystem& system_;
    std::vector<std::shared_ptr<HIDService>> unanswered_;
    std::unordered_map<std::string, std::shared_ptr<HIDService>> servicesByID_;
};

} // namespace kelvra
