#pragma once

#include "support/Numbers.h"

#include <vector>

namespace kelvra {

struct CurvePoint {
    /// In °C.
    double temperature = 0;
    /// A fraction of each fan's range: 0 is its minimum and 1 its maximum.
    double speed = 0;

    bool operator==(const CurvePoint&) const = default;
};

/// Maps a temperature to a fan speed. Its points ascend, at least `minimumGap` apart, and their speed never falls.
class FanCurve final {
public:
    static constexpr ClosedRange<double> temperatureRange{30, 105};
    static constexpr ClosedRange<double> speedRange{0, 1};
    static constexpr double minimumGap = 1;
    static constexpr ClosedRange<std::size_t> pointCountRange{2, 16};

    /// Clamps, sorts and spreads the points, of which there must be at least two.
    explicit FanCurve(std::vector<CurvePoint> points);

    /// The curve of exactly these stored points. Throws `DecodingError` unless they are well formed as they are.
    [[nodiscard]] static FanCurve validated(std::vector<CurvePoint> points);

    [[nodiscard]] const std::vector<CurvePoint>& points() const { return points_; }
    /// Linear between the points, and level beyond the outer ones.
    [[nodiscard]] double speed(double celsius) const;
    /// Where the point, which must exist, may go without crowding its neighbours.
    [[nodiscard]] ClosedRange<double> temperatureBounds(std::size_t index) const;

    /// Moves the point as far as its bounds allow; the others' speeds give way. Does nothing without such a point.
    void move(std::size_t index, CurvePoint destination);

    bool operator==(const FanCurve&) const = default;

private:
    FanCurve() = default;

    std::vector<CurvePoint> points_;
};

} // namespace kelvra
