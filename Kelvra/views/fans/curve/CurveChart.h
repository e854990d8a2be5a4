#pragma once

#include "Kelvra/views/components/Plot.h"
#include "KelvraCore/control/FanCurve.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"

#include <optional>

namespace kelvra {

/// What the curve editor is given to show, and the painting of it.
struct CurveChart {
    FanCurve curve;
    /// What the curve follows at this moment, in °C.
    std::optional<double> liveTemperature;
    std::optional<double> targetTemperature;
    TemperatureUnit unit = TemperatureUnit::celsius;

    /// Leaves room within the bounds for all labels.
    [[nodiscard]] static Plot plotWithin(const QRectF& bounds);

    [[nodiscard]] std::vector<AxisMark> temperatureMarks() const;
    /// On the curve at the live temperature, or at the plot's edge when that lies beyond.
    [[nodiscard]] std::optional<CurvePoint> nowMarker() const;
    /// Empty without a live temperature.
    [[nodiscard]] QString nowLabel() const;

    // From the back to the front.
    void drawBackdrop(QPainter& painter, const Plot& plot) const;
    static void drawLine(QPainter& painter, const Plot& plot, const std::vector<CurvePoint>& points);
    void drawNow(QPainter& painter, const Plot& plot) const;

    bool operator==(const CurveChart&) const = default;
};

} // namespace kelvra
