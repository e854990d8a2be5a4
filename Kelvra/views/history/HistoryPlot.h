#pragma once

#include "Kelvra/views/components/HistoryRange.h"
#include "Kelvra/views/components/Plot.h"
#include "Kelvra/views/history/HistorySubject.h"
#include "KelvraCore/insights/HistoryStore.h"

#include <span>

namespace kelvra {

/// What the history chart draws, in the units that the user sees. Times are seconds since the reference date.
struct HistoryPlot {
    /// The time and the mean of each bucket. Without them there is nothing to draw.
    std::vector<QPointF> line;
    std::optional<double> hot;
    ColorRole tint = ColorRole::accent;
    ClosedRange<double> x{0, 1};
    /// Never empty.
    ClosedRange<double> y{0, 1};
    std::vector<AxisMark> xMarks;
    std::vector<AxisMark> yMarks;

    /// It takes two points to make a line.
    [[nodiscard]] static HistoryPlot of(const HistorySubject& subject, std::span<const HistoryPoint> points,
                                        HistoryRange range, TemperatureUnit unit);
    /// The values and the Hot line with some room around them. It is 0 to 0 for a fan that stood still.
    [[nodiscard]] static ClosedRange<double> yDomain(std::span<const QPointF> line, std::optional<double> hot);

    bool operator==(const HistoryPlot&) const = default;
};

} // namespace kelvra
