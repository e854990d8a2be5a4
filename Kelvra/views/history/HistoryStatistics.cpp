/*
 * Averages the means of the buckets and takes the highest of their maxima, which can therefore lie
 * above each mean in the chart.
 */
#include "Kelvra/views/history/HistoryStatistics.h"

#include <algorithm>

namespace kelvra {

HistoryStatistics HistoryStatistics::of(std::span<const HistoryPoint> points) {
    if (points.empty())
        return {};
    double sum = 0;
    for (const HistoryPoint& point : points)
        sum += point.mean;
    return {.average = sum / static_cast<double>(points.size()),
            .highest = std::ranges::max(points, {}, &HistoryPoint::max).max};
}

} // namespace kelvra
