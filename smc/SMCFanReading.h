#pragma once

#include "support/Numbers.h"

#include <cmath>

namespace kelvra {

struct SMCFanReading {
    int index = 0;
    /// Empty while the controller is slow to give it.
    std::optional<double> actualRPM;
    std::optional<double> minimumRPM;
    std::optional<double> maximumRPM;
    std::optional<double> targetRPM;
    bool isManual = false;
    /// Without a target key, nothing can set its speed.
    bool isReadOnly = false;

    /// Empty unless the limits span a real range of speeds.
    [[nodiscard]] std::optional<ClosedRange<double>> validLimits() const {
        if (minimumRPM && maximumRPM && *minimumRPM >= 0 && *minimumRPM < *maximumRPM && std::isfinite(*maximumRPM))
            return ClosedRange<double>{*minimumRPM, *maximumRPM};
        return std::nullopt;
    }

    bool operator==(const SMCFanReading&) const = default;
};

} // namespace kelvra
