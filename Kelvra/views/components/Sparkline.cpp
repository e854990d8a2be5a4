/*
 * Reduces a series to at most 48 points and paints it as a line over a fading area. `setValues`
 * stores the reduced series and `paintEvent` hands it to the static `draw`, which gets its polygon
 * from `points`. A list that paints its own rows can call `downsample` and `draw` without a
 * widget, and gets the same picture.
 */
#include "Kelvra/views/components/Sparkline.h"

#include "Kelvra/views/components/Plot.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <cmath>
#include <numeric>

namespace kelvra {

Sparkline::Sparkline(double minimumSpan) : minimumSpan_(minimumSpan) {
    hiddenFromAccessibility(this)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Sparkline::setValues(std::span<const double> values, ColorRole tint) {
    std::vector<double> reduced = downsample(values);
    // Compares what would be drawn, not what came in, so a new series that reduces to the same
    // points causes no repaint.
    if (reduced == values_ && tint == tint_)
        return;
    values_ = std::move(reduced);
    tint_ = tint;
    update();
}

std::vector<double> Sparkline::downsample(std::span<const double> values) {
    if (values.size() <= maximumPoints)
        return {values.begin(), values.end()};
    // The step is fractional, so the buckets differ in size. For 120 values it is 2.5, and the
    // edges 0, 2, 5, 7 give buckets of two, three and two values. The step is above 1 here, so no
    // bucket is empty and the mean never divides by zero.
    const double step = static_cast<double>(values.size()) / maximumPoints;
    const auto edge = [&](std::size_t bucket) { return values.begin() + roundedToInteger(std::trunc(bucket * step)); };
    // The last place keeps the newest value instead of a mean, so the line ends at the current
    // reading. The loop below stops short of it.
    std::vector<double> reduced(maximumPoints, values.back());
    for (std::size_t bucket = 0; bucket + 1 < maximumPoints; ++bucket)
        reduced[bucket] = std::accumulate(edge(bucket), edge(bucket + 1), 0.0) / (edge(bucket + 1) - edge(bucket));
    return reduced;
}

QPolygonF Sparkline::points(std::span<const double> values, double minimumSpan, const QRectF& rect) {
    if (values.size() < 2)
        return {};
    const auto [low, high] = std::ranges::minmax(values);
    // Small changes are not blown up to full height. Values from 50 to 52 with a minimum span of
    // 10 are drawn on a scale from 46 to 56, centred on their middle, 51. A flat series runs at
    // mid-height.
    const double span = std::max(high - low, minimumSpan);
    const double bottom = (low + high) / 2 - span / 2;
    const Plot plot{rect, {0, values.size() - 1.0}, {bottom, bottom + span}};
    QPolygonF line;
    line.reserve(std::ssize(values) + 2);
    // The number of points so far is the index of the next value, which serves as its x value.
    for (const double value : values)
        line.append(plot.position(line.size(), value));
    return line;
}

void Sparkline::draw(QPainter& painter, const QRectF& rect, std::span<const double> values, double minimumSpan,
                     ColorRole tint) {
    constexpr double lineWidth = 1.5;
    // Inset, so that the edge does not cut the line in half at its extremes.
    const QRectF inside = rect - (QMarginsF() + lineWidth / 2);
    const QPolygonF line = points(values, minimumSpan, inside);
    if (line.isEmpty())
        return;
    // The painter may belong to a list that goes on drawing, so its pen, brush and render hints
    // are restored afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawLineAndArea(painter, line, inside.bottom(), verticalFade(rect, tint, 0.25, 0), tint, lineWidth);
    painter.restore();
}

void Sparkline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, rect(), values_, minimumSpan_, tint_);
}

} // namespace kelvra
