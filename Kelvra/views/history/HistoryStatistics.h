#pragma once

#include "KelvraCore/insights/HistoryStore.h"

#include <span>

namespace kelvra {

/// The figures of a stretch of history; none without points.
struct HistoryStatistics {
    /// Every bucket counts once, however full it is.
    std::optional<double> average;
    std::optional<double> highest;

    [[nodiscard]] static HistoryStatistics of(std::span<const HistoryPoint> points);
};

} // namespace kelvra
