#pragma once

#include "KelvraCore/monitoring/HardwareSnapshot.h"

#include <QString>

#include <optional>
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

    Health health;
    /// Empty where the battery cannot tell.
    std::optional<double> charge;
    /// The rows between the charge and the temperature.
    std::vector<Fact> facts;
    std::optional<double> celsius;

    /// Empty on a Mac without a battery.
    [[nodiscard]] static std::optional<BatteryContent> of(const HardwareSnapshot& snapshot);
};

} // namespace kelvra
