#pragma once

#include "KelvraCore/insights/CPULoad.h"

#include <utility>

namespace kelvra {

/// The load of a Mac that does not report its power draw.
class CPUShareMeter final {
public:
    /// The percentage of the whole machine that was busy since the previous call; empty the first time.
    std::optional<double> update(const CPULoad& load) {
        const auto previous = std::exchange(previous_, load);
        const auto fraction = previous ? load.busyFractionSince(*previous) : std::nullopt;
        return fraction ? std::optional(100 * *fraction) : std::nullopt;
    }

private:
    std::optional<CPULoad> previous_;
};

} // namespace kelvra
