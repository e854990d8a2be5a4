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
    /// False while it is installed but has not answered lately; then only its name is known.
    bool isResponding = true;
    /// In 0…1, like the next. Empty where the battery does not tell.
    std::optional<double> charge;
    std::optional<double> health;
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

    /// False while it is installed but has not answered lately, or one of its parts has not: then only whether the
    /// Mac is plugged in, the adapter and the parts are known.
    bool isResponding = true;
    /// Empty when the battery does not report it.
    std::optional<std::int64_t> cycleCount;
    std::int64_t ratedCycles = defaultRatedCycles;
    /// In mAh, like the next. Empty where the battery does not know it, and while it is not responding.
    std::optional<std::int64_t> designCapacity;
    std::optional<std::int64_t> fullChargeCapacity;
    /// In 0…1.
    std::optional<double> charge;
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

    /// The share of the design capacity that is left, empty where either is unknown. A new battery may exceed 1.
    [[nodiscard]] std::optional<double> health() const;
    /// Empty while the battery has not failed and its health is unknown.
    [[nodiscard]] std::optional<Condition> condition() const;
    /// In watts, negative while discharging.
    [[nodiscard]] std::optional<double> power() const;

    bool operator==(const BatteryInfo&) const = default;
};

template <>
struct RawValues<BatteryInfo::Condition> {
    static constexpr std::array texts{"normal", "serviceRecommended"};
};

} // namespace kelvra
