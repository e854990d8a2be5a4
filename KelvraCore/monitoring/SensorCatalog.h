#pragma once

#include "KelvraCore/monitoring/SensorCategory.h"

#include <string>
#include <vector>

namespace kelvra {

/// Knows which SMC keys and HID services are temperatures, what they measure and what they are called.
struct SensorCatalog {
    struct Classification {
        SensorCategory category;
        /// "#" stands where `SensorNaming` puts a number.
        std::string nameTemplate;
        bool isIdentified;

        bool operator==(const Classification&) const = default;
    };

    [[nodiscard]] static bool isTemperatureType(std::string_view dataType);
    /// Sensors that are absent or switched off report values outside this range.
    [[nodiscard]] static constexpr bool isPlausible(double celsius) { return celsius > 5 && celsius < 130; }

    /// What to probe when the SMC cannot list its keys.
    [[nodiscard]] static std::vector<std::string_view> wellKnownSMCKeys();

    [[nodiscard]] static Classification classifySMCKey(std::string_view key);
    /// Empty for a service that is no sensor to show.
    [[nodiscard]] static std::optional<Classification> classifyHIDProduct(std::string_view product);
};

} // namespace kelvra
