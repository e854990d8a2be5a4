/*
 * Holds the arithmetic between pointer and curve: where a point lies on the plot, which one the
 * pointer grabs, and what a drag makes of it. It keeps no state, so the editor passes in the curve
 * and the plot with each call.
 */
#include "Kelvra/views/fans/curve/CurveGeometry.h"

#include <QLineF>

#include <cmath>

namespace kelvra {
namespace {

constexpr double grabRadius = 22;
constexpr CurvePoint farthestOvershoot{.temperature = 12, .speed = 0.15};

/// Gives way freely at first, and never as far as the limit.
double rubberBand(double overshoot, double limit) {
    // The result nears the limit but does not reach it. With a limit of 12, an overshoot of 10
    // gives 66 / 17.5, about 3.8, and one of 100 gives about 9.9.
    constexpr double slope = 0.55;
    return overshoot * limit * slope / (overshoot * slope + limit);
}

// rubberBand() takes a distance without a sign, so copysign() restores the side. Within the range
// the distance is 0 and the value stays as it is.
double resisted(double value, ClosedRange<double> range, double limit) {
    const double allowed = clamped(value, range);
    return allowed + std::copysign(rubberBand(std::abs(value - allowed), limit), value - allowed);
}

} // namespace

QPointF positionOf(const CurvePoint& point, const Plot& plot) {
    return plot.position(point.temperature, point.speed);
}

std::optional<std::size_t> hitTest(const FanCurve& curve, const Plot& plot, QPointF location) {
    const auto distance = [&](const CurvePoint& point) { return QLineF(positionOf(point, plot), location).length(); };
    // The curve must have at least one point, as the result is dereferenced at once.
    const auto nearest = std::ranges::min_element(curve.points(), {}, distance);
    if (distance(*nearest) > grabRadius)
        return std::nullopt;
    return nearest - curve.points().begin();
}

DraggedPoint dragPoint(const FanCurve& curve, std::size_t index, CurvePoint wanted) {
    const ClosedRange<double> bounds = curve.temperatureBounds(index);
    return {.committed = {.temperature = std::round(clamped(wanted.temperature, bounds)),
                          .speed = std::round(clamped(wanted.speed, FanCurve::speedRange) * 100) / 100},
            .displayed = {.temperature = resisted(wanted.temperature, bounds, farthestOvershoot.temperature),
                          .speed = resisted(wanted.speed, FanCurve::speedRange, farthestOvershoot.speed)}};
}

std::vector<CurvePoint> extendedPoints(std::vector<CurvePoint> points) {
    // A point pulled beyond the range keeps its own temperature as the end, so that the line does
    // not double back.
    points.insert(points.begin(),
                  {std::min(FanCurve::temperatureRange.lower, points.front().temperature), points.front().speed});
    points.push_back({std::max(FanCurve::temperatureRange.upper, points.back().temperature), points.back().speed});
    return points;
}

} // namespace kelvra
