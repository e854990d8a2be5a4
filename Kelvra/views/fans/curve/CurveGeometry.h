#pragma once

#include "Kelvra/views/components/Plot.h"
#include "KelvraCore/control/FanCurve.h"

#include <optional>

namespace kelvra {

// The arithmetic of the curve editor. Its plot has °C across and the speed, as a fraction, upwards.

[[nodiscard]] QPointF positionOf(const CurvePoint& point, const Plot& plot);

/// The nearest point within 22 pixels; of several equally near, the first.
[[nodiscard]] std::optional<std::size_t> hitTest(const FanCurve& curve, const Plot& plot, QPointF location);

/// What a drag makes of the place that the pointer asks for.
struct DraggedPoint {
    /// Within the point's bounds, on a whole degree and a whole percent.
    CurvePoint committed;
    /// Not rounded, and beyond the bounds held back as if by a rubber band.
    CurvePoint displayed;
};

/// The point must exist.
[[nodiscard]] DraggedPoint dragPoint(const FanCurve& curve, std::size_t index, CurvePoint wanted);

/// The points, which must not be empty, with a level stretch to each end of the temperature range that they fall short
/// of.
[[nodiscard]] std::vector<CurvePoint> extendedPoints(std::vector<CurvePoint> points);

} // namespace kelvra
