/*
 * Paints a fan curve chart in layers and supplies the marks and labels for it. plotWithin()
 * reserves the room, and the drawing methods then expect a plot made by it. The backdrop goes
 * first, the line next and the marker for the present temperature last, since each covers what
 * lies below. The line takes its points from the caller, so that a curve can be shown in the
 * middle of a drag.
 */
#include "Kelvra/views/fans/curve/CurveChart.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/fans/curve/CurveGeometry.h"

namespace kelvra {
namespace {

constexpr Font nowFont = fonts::caption.semibold().tabular();
constexpr int nowLabelGap = 4;
constexpr double nowMarkerRadius = 7;

// Serves both plotWithin(), which measures the labels, and drawBackdrop(), which paints them, so
// the room always fits the texts.
std::vector<AxisMark> speedMarks() {
    std::vector<AxisMark> marks;
    for (const double speed : {0.0, 0.25, 0.5, 0.75, 1.0})
        marks.push_back({speed, fractionText(speed)});
    return marks;
}

// Half the pen's width is taken off before rounding and put back afterwards, so that the line's
// left edge falls on a whole pixel. For a pen of width 1 at 10.3, round(9.8) + 0.5 gives 10.5, and
// the line covers 10 to 11.
void drawRule(QPainter& painter, const Plot& plot, double celsius, const QPen& pen) {
    // On whole pixels, where the line is sharp.
    const double x = std::round(plot.position(celsius, 0).x() - pen.widthF() / 2) + pen.widthF() / 2;
    painter.setPen(pen);
    painter.drawLine(QLineF(x, plot.area.top(), x, plot.area.bottom()));
}

} // namespace

Plot CurveChart::plotWithin(const QRectF& bounds) {
    // The height asked for above the plot holds the "Now" label with a gap below and above it.
    return {.area = Plot::areaWithin(bounds, speedMarks(), nowFont.lineHeight() + 2 * nowLabelGap),
            .x = FanCurve::temperatureRange,
            .y = FanCurve::speedRange};
}

// The marks stand at fixed places in °C; the unit changes their texts but not their positions.
std::vector<AxisMark> CurveChart::temperatureMarks() const {
    std::vector<AxisMark> marks;
    for (const double celsius : {30, 40, 50, 60, 70, 80, 90, 100})
        marks.push_back({celsius, temperatureText(celsius, unit)});
    return marks;
}

std::optional<CurvePoint> CurveChart::nowMarker() const {
    if (!liveTemperature)
        return std::nullopt;
    // Only the place across is clamped. The speed is looked up for the temperature as measured.
    return CurvePoint{clamped(*liveTemperature, FanCurve::temperatureRange), curve.speed(*liveTemperature)};
}

QString CurveChart::nowLabel() const {
    return liveTemperature ? localized("Now %1").arg(temperatureText(*liveTemperature, unit)) : QString();
}

void CurveChart::drawBackdrop(QPainter& painter, const Plot& plot) const {
    plot.drawAxes(painter, temperatureMarks(), speedMarks());
    if (targetTemperature)
        drawRule(painter, plot, *targetTemperature, dashedPen(themeColor(ColorRole::orange), 2, 4, 3));
}

void CurveChart::drawLine(QPainter& painter, const Plot& plot, const std::vector<CurvePoint>& points) {
    QPolygonF line;
    for (const CurvePoint& point : extendedPoints(points))
        line.append(positionOf(point, plot));
    drawLineAndArea(painter, line, plot.area.bottom(), verticalFade(plot.area, ColorRole::accent, 0.22, 0.02),
                    ColorRole::accent, 2.5);
}

void CurveChart::drawNow(QPainter& painter, const Plot& plot) const {
    const auto marker = nowMarker();
    if (!marker)
        return;
    const QPointF centre = positionOf(*marker, plot);
    drawRule(painter, plot, marker->temperature, dashedPen(themeColor(ColorRole::secondary), 1, 3, 3));

    const QString label = nowLabel();
    const QSizeF size(textWidth(label, nowFont), nowFont.lineHeight());
    // Centred on the marker, but kept a gap away from the right edge: a label 60 wide on a device
    // 400 wide starts at 336 at the latest.
    const double left = std::min(centre.x() - size.width() / 2, painter.device()->width() - size.width() - nowLabelGap);
    // A marker at full speed reaches up into the gap.
    const double bottom = std::min(plot.area.top() - nowLabelGap, centre.y() - nowMarkerRadius);
    painter.setFont(nowFont);
    drawText(painter, {QPointF(left, bottom - size.height()), size}, label, themeColor(ColorRole::secondary));

    // An empty rectangle at the centre grows by the radius on every side, to 14 by 14. Its fill
    // hides the rule and the curve behind it, so it has to come after them.
    const QRectF circle = QRectF(centre, centre) + (QMarginsF() + nowMarkerRadius);
    fillRounded(painter, circle, nowMarkerRadius, themeColor(ColorRole::window));
    strokeRounded(painter, circle, nowMarkerRadius, themeColor(ColorRole::primary), 2.5);
}

} // namespace kelvra
