#pragma once

#include <optional>
#include <variant>

namespace kelvra {

/// Leave the fans to the system.
struct SystemControl {
    enum class Reason {
        userChoice,
        /// A part is critically hot, and no reading is left to act on.
        emergency,
        /// The temperatures that the mode needs are missing.
        noData
    };

    Reason reason = Reason::userChoice;

    bool operator==(const SystemControl&) const = default;
};

/// Run every fan at this fraction of its range.
struct ManualControl {
    double speed = 1;
    /// What the source read, in Curve mode.
    std::optional<double> temperature;

    bool operator==(const ManualControl&) const = default;
};

using CoolingDecision = std::variant<SystemControl, ManualControl>;

} // namespace kelvra
