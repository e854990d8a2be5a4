#pragma once

#include "support/RawValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvra {

/// One of several batteries that the machine counts as one.
struct BatteryPart {
    std::string name;
    /// In 0…1, like the next.
    double charge = 0;
    double health = 0;
    std::optional<std::int64_t> cycleCount;
    /// In watts, negative while discharging.
    std::optional<double> power;

    bool operator==(const BatteryPart&) const = default;
};

struct BatteryInfo {
    enum class Condition { normal, serviceRecommended };

    static constexpr std::int64_t defaultRatedCycles = 1000;
    /// The health below which service is recommended.
    static constexpr double serviceThreshold = 0.8;

    /// Empty when the battery does not report it.
    std::optional<std::int64_t> cycleCount;
    std::int64_t ratedCycles = defaultRatedCycles;
    /// In mAh, like the next.
    std::int64_t designCapacity = 0;
    std::int64_t fullChargeCapacity = 0;
    /// In 0…1.
    double charge = 0;
    bool isCharging = false;
    bool isPluggedIn = false;
    std::optional<double> celsius;
    bool hasPermanentFailure = false;
    /// In volts.
    std::optional<double> voltage;
    /// In amperes, negative while discharging.
    std::optional<double> amperage;
    std::optional<std::int64_t> adapterWatts;
    /// Until full while charging, until empty on battery.
    std::optional<std::int64_t> minutesRemaining;
    /// Those that this one stands for, by name, where there are several.
    std::vector<BatteryPart> parts;

    /// The share of the design capacity that is left. A new battery may exceed 1.
    [[nodiscard]] double health() const;
    [[nodiscard]] Condition condition() const;
    /// In watts, negative while discharging.
    [[nodiscard]] std::optional<double> power() const;

    bool operator==(const BatteryInfo&) const = default;
};

template <>
struct RawValues<BatteryInfo::Condition> {
    static constexpr std::array texts{"normal", "serviceRecommended"};
};

} // namespace kelvra
