/*
 * Holds a fan curve as points sorted by temperature and reads speeds off it by linear
 * interpolation. Points enter in two ways: the constructor repairs what it is given, while
 * `validated` rejects it with a `DecodingError`. Both aim at the same rule, temperatures at least
 * `minimumGap` apart and speeds that never fall, and `speed` relies on it for its search and its
 * division. `move` keeps to the rule by limiting the temperature and adjusting the other points'
 * speeds.
 */
#include "KelvraCore/control/FanCurve.h"

#include "support/DecodingError.h"

#include <fmt/core.h>

#include <cassert>

namespace kelvra {

namespace {

/// Two temperatures that were placed exactly `minimumGap` apart can differ by a rounding error less.
constexpr double gapTolerance = 1e-9;

void checkCount(std::size_t count) {
    constexpr auto range = FanCurve::pointCountRange;
    if (!range.contains(count))
        throw DecodingError(fmt::format("A curve needs {}–{} points, got {}", range.lower, range.upper, count));
}

void checkRange(CurvePoint point) {
    if (!FanCurve::temperatureRange.contains(point.temperature) || !FanCurve::speedRange.contains(point.speed))
        throw DecodingError(fmt::format("Point CurvePoint(temperature: {}, speed: {}) is out of range",
                                        shortestDecimal(point.temperature), shortestDecimal(point.speed)));
}

// Equal speeds pass, so a curve may have flat stretches.
void checkNeighbours(CurvePoint previous, CurvePoint point) {
    if (point.temperature - previous.temperature < FanCurve::minimumGap - gapTolerance)
        throw DecodingError(
            fmt::format("Points must be in order and at least {}° apart", shortestDecimal(FanCurve::minimumGap)));
    if (previous.speed > point.speed)
        throw DecodingError("Speed must never fall as temperature rises");
}

void validate(const std::vector<CurvePoint>& points) {
    checkCount(points.size());
    std::ranges::for_each(points, checkRange);
    for (std::size_t index = 1; index < points.size(); ++index)
        checkNeighbours(points[index - 1], points[index]);
}

// Sorting has to come first, since the pass after it compares each point with its left neighbour.
// Speeds of 0.5 and then 0.3 become 0.5 and 0.5.
std::vector<CurvePoint> normalized(std::vector<CurvePoint> points) {
    for (CurvePoint& point : points)
        point = {clamped(point.temperature, FanCurve::temperatureRange), clamped(point.speed, FanCurve::speedRange)};
    std::ranges::stable_sort(points, {}, &CurvePoint::temperature);
    for (std::size_t index = 1; index < points.size(); ++index) {
        // Already raised by the step before, so one correction carries on through the points that
        // follow.
        const CurvePoint previous = points[index - 1];
        CurvePoint& point = points[index];
        point.temperature = std::max(point.temperature, previous.temperature + FanCurve::minimumGap);
        point.speed = std::max(point.speed, previous.speed);
    }
    return points;
}

} // namespace

FanCurve::FanCurve(std::vector<CurvePoint> points) : points_(normalized(std::move(points))) {
    assert(points_.size() >= pointCountRange.lower);
}

FanCurve FanCurve::validated(std::vector<CurvePoint> points) {
    validate(points);
    FanCurve curve;
    curve.points_ = std::move(points);
    return curve;
}

// Flat beyond both ends. Between points at 60° with 0.25 and 72° with 0.5, 66° is halfway and
// gives 0.375.
double FanCurve::speed(double celsius) const {
    if (celsius <= points_.front().temperature)
        return points_.front().speed;
    // The first point strictly hotter than the reading. The early return above guarantees that one
    // lies before it.
    const auto above = std::ranges::upper_bound(points_, celsius, {}, &CurvePoint::temperature);
    if (above == points_.end())
        return points_.back().speed;
    const auto below = std::prev(above);
    const double progress = (celsius - below->temperature) / (above->temperature - below->temperature);
    return below->speed + (above->speed - below->speed) * progress;
}

ClosedRange<double> FanCurve::temperatureBounds(std::size_t index) const {
    assert(index < points_.size());
    const bool isLast = index + 1 == points_.size();
    const double lower = index == 0 ? temperatureRange.lower : points_[index - 1].temperature + minimumGap;
    const double upper = isLast ? temperatureRange.upper : points_[index + 1].temperature - minimumGap;
    // Neighbours that leave no room would put the upper bound below the lower one, so the range
    // shrinks to a single temperature instead.
    return {lower, std::max(lower, upper)};
}

void FanCurve::move(std::size_t index, CurvePoint destination) {
    if (index >= points_.size())
        return;
    const double speed = clamped(destination.speed, speedRange);
    points_[index] = {clamped(destination.temperature, temperatureBounds(index)), speed};
    for (std::size_t before = 0; before < index; ++before)
        points_[before].speed = std::min(points_[before].speed, speed);
    for (std::size_t after = index + 1; after < points_.size(); ++after)
        points_[after].speed = std::max(points_[after].speed, speed);
}

} // namespace kelvra
