#pragma once

#include "Kelvra/views/components/theme/Theme.h"
#include "support/Numbers.h"

#include <QLinearGradient>
#include <QPen>
#include <QRectF>

#include <vector>

namespace kelvra {

struct AxisMark {
    double value;
    QString label;

    bool operator==(const AxisMark&) const = default;
};

/// Maps a chart's data onto a rectangle of its widget and back: linearly, y upwards, and on beyond the domains. The one
/// value of an empty domain lies in the middle.
struct Plot {
    QRectF area;
    ClosedRange<double> x{0, 1};
    ClosedRange<double> y{0, 1};

    /// What is left of the bounds beside the y labels and above the x labels, with `headroom` on top.
    [[nodiscard]] static QRectF areaWithin(const QRectF& bounds, const std::vector<AxisMark>& yMarks, double headroom);

    [[nodiscard]] QPointF position(double xValue, double yValue) const;
    /// The x and y values at a position in the widget.
    [[nodiscard]] QPointF valueAt(QPointF position) const;

    /// A grid line and a label for each mark. An x label that would leave the widget or touch the last is left out.
    void drawAxes(QPainter& painter, const std::vector<AxisMark>& xMarks, const std::vector<AxisMark>& yMarks) const;
};

/// Three to six round values within the range, for an axis; one for an empty range.
[[nodiscard]] std::vector<double> roundValues(ClosedRange<double> range);

/// The fill under a line, from one opacity at the rectangle's top to another at its bottom.
[[nodiscard]] QLinearGradient verticalFade(const QRectF& rect, ColorRole tint, double top, double bottom);
/// A line, which must not be empty, over the area that reaches from it down to `floor`.
void drawLineAndArea(QPainter& painter, const QPolygonF& line, double floor, const QBrush& area, ColorRole tint,
                     double lineWidth);
/// `on` and `off` are in logical pixels.
[[nodiscard]] QPen dashedPen(const QColor& color, double width, double on, double off);

} // namespace kelvra
