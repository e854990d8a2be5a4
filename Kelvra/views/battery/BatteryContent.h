#pragma once

#include "KelvraCore/monitoring/HardwareSnapshot.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace kelvra {

/// What the Battery page says about a battery.
struct BatteryContent {
    struct Health {
        bool isHealthy = false;
        /// Of the design capacity, which a new battery may exceed. Empty where the battery does not tell.
        std::optional<double> capacity;
        QString title;
        QString explanation;
    };

    struct Fact {
        QString label;
        QString value;
    };

    /// Said in place of the facts, where there are none to show.
    struct Unavailable {
        QString symbol;
        QString title;
        QString explanation;

        bool operator==(const Unavailable&) const = default;
    };

    Health health;
    /// Empty where the battery cannot tell.
    std::optional<double> charge;
    /// The rows between the charge and the temperature.
    std::vector<Fact> facts;
    std::optional<double> celsius;

    /// The facts of a battery that responds, or why there are none: the Mac has no battery, or it does not respond.
    [[nodiscard]] static std::variant<BatteryContent, Unavailable> of(const HardwareSnapshot& snapshot);
};

} // namespace kelvra
