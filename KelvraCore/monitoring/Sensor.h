#pragma once

#include "KelvraCore/monitoring/SensorCategory.h"

#include <string>

namespace kelvra {

struct Sensor {
    enum class Source { smc, hid };

    /// "smc.TC0P", "hid.PMU tdie1", or "hid.PMU tdie1#1" for the second of that name. Preferences store it.
    std::string id;
    std::string name;
    SensorCategory category = SensorCategory::other;
    Source source = Source::smc;
    /// The SMC key or the HID product name.
    std::string rawKey;
    /// False for a sensor that the catalogue does not know, and that only has a generic name.
    bool isIdentified = false;

    bool operator==(const Sensor&) const = default;
};

} // namespace kelvra
