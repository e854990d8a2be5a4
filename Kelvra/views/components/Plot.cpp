/*
 * Maps data to pixels for the charts, picks round axis values and draws grids, labels, lines and
 * fills. `areaWithin` comes first, as its rectangle becomes the `area` of a `Plot`; `position` and
 * `valueAt` then convert in opposite directions, and `drawAxes` places its marks through
 * `position`. Both conversions rest on `fractionOf`, so they treat empty domains alike.
 */
#include "Kelvra/views/components/Plot.h"

#include "Kelvra/views/components/theme/Painting.h"

#include <cmath>

namespace kelvra {
namespace {

constexpr Font labelFont = fonts::caption.tabular();
constexpr int labelGap = 7;
constexpr int trailingInset = 4;

// The result is not clamped: 15 between 0 and 10 gives 1.5, which is how positions run on beyond a
// domain. An empty domain gives 0.5 and avoids a division by zero.
double fractionOf(double value, double from, double to) {
    return from == to ? 0.5 : (value - from) / (to - from);
}

/// The start of a device pixel, where a hairline is sharp.
double sharp(double position, double ratio) {
    // At a ratio of 2, position 10.7 is device pixel 21.4, which becomes 21 and so 10.5.
    return std::floor(position * ratio) / ratio;
}

} // namespace

// The left inset follows the widest y label, so the area shifts when the labels change. The marks
// given here should be the ones that `drawAxes` gets, or its labels may not fit.
QRectF Plot::areaWithin(const QRectF& bounds, const std::vector<AxisMark>& yMarks, double headroom) {
    int widest = 0;
    for (const AxisMark& mark : yMarks)
        widest = std::max(widest, textWidth(mark.label, labelFont));
    return bounds.adjusted(widest + labelGap, headroom, -trailingInset, -labelGap - labelFont.lineHeight());
}

QPointF Plot::position(double xValue, double yValue) const {
    return {area.left() + area.width() * fractionOf(xValue, x.lower, x.upper),
            area.bottom() - area.height() * fractionOf(yValue, y.lower, y.upper)};
}

// Bottom and top are passed in that order because widget coordinates grow downwards while values
// grow upwards, which makes this the inverse of `position`.
QPointF Plot::valueAt(QPointF position) const {
    return {std::lerp(x.lower, x.upper, fractionOf(position.x(), area.left(), area.right())),
            std::lerp(y.lower, y.upper, fractionOf(position.y(), area.bottom(), area.top()))};
}

void Plot::drawAxes(QPainter& painter, const std::vector<AxisMark>& xMarks, const std::vector<AxisMark>& yMarks) const {
    const double ratio = painter.device()->devicePixelRatio();
    const QColor grid = themeColor(ColorRole::separator);
    const QColor ink = themeColor(ColorRole::secondary);
    const double lineHeight = labelFont.lineHeight();
    painter.save();
    // Plain rectangles cost a fraction of what smooth lines do, which tells while a chart follows the pointer.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(labelFont);
    for (const auto& [value, label] : yMarks) {
        const double level = sharp(position(x.lower, value).y(), ratio);
        // A thickness of `1 / ratio` is one device pixel, half a logical pixel at a ratio of 2.
        painter.fillRect(QRectF(area.left(), level, area.width(), 1 / ratio), grid);
        const double width = textWidth(label, labelFont);
        drawText(painter, {area.left() - labelGap - width, level - lineHeight / 2, width, lineHeight}, label, ink);
    }
    // The left edge at which the next x label may start. It only moves right, so the x marks must
    // come in ascending order. A label that ends at 65 lets the next one start at 72. A mark whose
    // label is left out keeps its grid line.
    double free = 0;
    for (const auto& [value, label] : xMarks) {
        const double place = sharp(position(value, y.lower).x(), ratio);
        painter.fillRect(QRectF(place, area.top(), 1 / ratio, area.height()), grid);
        const double width = textWidth(label, labelFont);
        const QRectF rect(place - width / 2, area.bottom() + labelGap, width, lineHeight);
        if (rect.left() >= free && rect.right() <= painter.device()->width()) {
            drawText(painter, rect, label, ink);
            free = rect.right() + labelGap;
        }
    }
    painter.restore();
}

std::vector<double> roundValues(ClosedRange<double> range) {
    const double span = range.upper - range.lower;
    // Catches a range that is empty, reversed, infinite or not a number, for which the logarithm
    // below would give no usable step.
    if (!std::isnormal(span) || span < 0)
        return {range.lower};
    // Dividing by slightly less than 6 keeps the count at six. A range of 0 to 60 with a step of
    // 10 would hold seven values; here the least step is just over 10, so 20 is taken and four
    // values remain.
    const double least = span / 5.99;
    const double magnitude = std::pow(10, std::floor(std::log10(least)));
    double step = 10 * magnitude;
    // The factors fall, so the last one that still reaches `least` wins. For 0 to 100, `least` is
    // about 16.7 and the magnitude 10: 50 and 20 pass, 10 does not, and the step is 20. If none
    // passes, the step stays at ten times the magnitude.
    for (const double factor : {5.0, 2.0, 1.0})
        if (factor * magnitude >= least)
            step = factor * magnitude;
    std::vector<double> values;
    // Counts in whole steps from the first multiple within the range. Multiplying each time keeps
    // rounding errors from adding up, as they would with repeated addition.
    const double first = std::ceil(range.lower / step);
    for (int index = 0; index < 6 && (first + index) * step <= range.upper; ++index)
        values.push_back((first + index) * step);
    return values;
}

QLinearGradient verticalFade(const QRectF& rect, ColorRole tint, double top, double bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setStops({{0, themeColor(tint, top)}, {1, themeColor(tint, bottom)}});
    return gradient;
}

void drawLineAndArea(QPainter& painter, const QPolygonF& line, double floor, const QBrush& area, ColorRole tint,
                     double lineWidth) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(area);
    // The two extra points close the shape along `floor`. It is filled without a pen, and the line
    // is stroked separately, so the sides and the bottom get no outline.
    painter.drawPolygon(QPolygonF(line) << QPointF(line.last().x(), floor) << QPointF(line.first().x(), floor));
    painter.setPen(QPen(themeColor(tint), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
}

QPen dashedPen(const QColor& color, double width, double on, double off) {
    // Qt measures dash patterns in pen widths, hence the divisions: 6 pixels on at a width of 2
    // become 3. The width must not be zero. Flat caps keep each dash from growing into its gap.
    QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({on / width, off / width});
    return pen;
}

} // namespace kelvra
