#pragma once

#include "platform/ProcessTable.h"

#include <cstdint>
#include <optional>

namespace kelvra {

/// The ticks of all processors since the system started.
struct CPULoad {
    std::uint64_t busyTicks = 0;
    std::uint64_t totalTicks = 0;

    /// Empty when the counters cannot be read. Any thread may ask.
    [[nodiscard]] static std::optional<CPULoad> current(const ProcessTable& table);

    /// How much of the whole machine was busy, 0…1. Empty when the counters stood still or ran backwards.
    [[nodiscard]] std::optional<double> busyFractionSince(const CPULoad& earlier) const;

    bool operator==(const CPULoad&) const = default;
};

} // namespace kelvra
