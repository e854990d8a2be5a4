/*
 * Paints a HistoryPlot as a line over a fading area, or shows a placeholder across the whole
 * widget while the line is empty. setPlot stores the plot and schedules a repaint, and paintEvent
 * draws it through the Plot that mapping returns. The positions are worked out from the current
 * size at each paint, so a resize only has to move the placeholder.
 */
#include "Kelvra/views/history/HistoryChart.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Placeholder.h"
#include "Kelvra/views/components/layout/Surface.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {
namespace {

constexpr int fullHeight = 220;
constexpr int leastHeight = 160;
/// For the upper half of the topmost label.
constexpr int headroom = 6;

void drawSeries(QPainter& painter, const Plot& mapping, const HistoryPlot& plot) {
    // Straight segments, because a curve through the points would swing beyond what was measured.
    QPolygonF line;
    for (const QPointF& point : plot.line)
        line.append(mapping.position(point.x(), point.y()));
    // The fade starts at the highest point of the line, not at the top of the area. This needs a
    // line with points, which paintEvent checks.
    const QRectF filled(QPointF(0, line.boundingRect().top()), mapping.area.bottomRight());
    drawLineAndArea(painter, line, filled.bottom(), verticalFade(filled, plot.tint, 0.25, 0), plot.tint, 2);
}

void drawHotLine(QPainter& painter, const Plot& mapping, double hot) {
    const QRectF area = mapping.area;
    // Half a pixel past a whole one centres the thin line on a row of pixels, so that it stays
    // crisp: 87.3 becomes 87.5.
    const double level = std::floor(mapping.position(mapping.x.lower, hot).y()) + 0.5;
    painter.setPen(dashedPen(themeColor(ColorRole::red, 0.6), 1, 4, 4));
    painter.drawLine(QLineF(area.left(), level, area.right(), level));

    constexpr int height = fonts::caption.lineHeight();
    painter.setFont(fonts::caption);
    drawText(painter, QRectF(area.left() + 4, level - height - 2, area.width(), height), localized("Hot"),
             themeColor(ColorRole::secondary));
}

} // namespace

HistoryChart::HistoryChart()
    : collecting_(new Surface(new Placeholder("chart.xyaxis.line", localized("Collecting history"),
                                              localized("The chart fills in as Kelvra keeps running.")),
                              {}, cardRadius, ColorRole::card)) {
    collecting_->setParent(this);
    setAccessibleRole(*this, QAccessible::Chart);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(leastHeight);
    setMaximumHeight(fullHeight);
}

Plot HistoryChart::mapping() const {
    // A time label is centred on its mark, and the newest mark may lie at the right edge.
    int widestTime = 0;
    for (const AxisMark& mark : plot_.xMarks)
        widestTime = std::max(widestTime, textWidth(mark.label, fonts::caption.tabular()));
    // Half the widest label is kept free on the right: a width of 41 takes off 20.
    return {Plot::areaWithin(rect().adjusted(0, 0, -widestTime / 2, 0), plot_.yMarks, headroom), plot_.x, plot_.y};
}

void HistoryChart::setPlot(HistoryPlot plot, const QString& title) {
    // Without a name it reads out the note.
    if (const QString name = plot.line.empty() ? QString() : title; name != accessibleName())
        setAccessibleName(name);
    // An equal plot is not painted again. The name is set before this, as the title may change
    // while the plot stays the same.
    if (plot == plot_)
        return;
    plot_ = std::move(plot);
    collecting_->setVisible(plot_.line.empty());
    update();
}

void HistoryChart::paintEvent(QPaintEvent*) {
    if (plot_.line.empty())
        return;
    WidgetPainter painter(this);
    const Plot places = mapping();
    // The axes come first and the Hot line last, so that the series does not cover the limit.
    places.drawAxes(painter, plot_.xMarks, plot_.yMarks);
    drawSeries(painter, places, plot_);
    if (plot_.hot)
        drawHotLine(painter, places, *plot_.hot);
}

void HistoryChart::resizeEvent(QResizeEvent*) {
    collecting_->setGeometry(rect());
}

} // namespace kelvra
