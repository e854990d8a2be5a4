#pragma once

#include "KelvraCore/monitoring/Sensor.h"
#include "smc/SMCKey.h"

#include <vector>

namespace kelvra {

class SMCConnection;

class SMCSensorProvider final {
public:
    explicit SMCSensorProvider(SMCConnection& smc) : smc_(smc) {}

    /// The temperature keys that read plausibly just now or give no value yet, in key order. Visits every key, so it is
    /// slow.
    [[nodiscard]] std::vector<Sensor> discover();
    /// Empty without a plausible value.
    [[nodiscard]] std::optional<double> celsius(const Sensor& sensor);
    /// Whether a key that gave no value at the last discovery gives one now, as that of a device that has woken does.
    [[nodiscard]] bool hasWokenSensors();

private:
    SMCConnection& smc_;
    std::vector<SMCKey> unanswered_;
};

} // namespace kelvra
