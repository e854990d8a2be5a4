/*
 * Shows a fan curve and turns pointer drags into proposed curves. A press starts a drag, each move
 * emits edited() with a changed copy, and chart_ stays as it is until setChart() brings a new one.
 * Meanwhile the dragged point is painted where drag_ has it, and on release its dot springs back
 * to the committed place. Small child widgets lie over the painted points for assistive
 * technology, and arrangeMarks() keeps one Dot for each point of the curve, on which the painting
 * relies.
 */
#include "Kelvra/views/fans/curve/CurveEditor.h"

#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/fans/SpokenPercent.h"
#include "Kelvra/views/fans/curve/CurveGeometry.h"

#include <QMouseEvent>

#include <numbers>

namespace kelvra {
namespace {

// These are areas in square pixels, which paintEvent() turns into radii by sqrt(size / pi): about
// 6.2, 8.0 and 9.4, so that even the dragged dot fits into markRadius.
constexpr double restingSize = 120;
constexpr double hoveredSize = 200;
constexpr double draggedSize = 280;
/// Holds the largest dot.
constexpr int markRadius = 10;

/// Makes the widget stand for something that the editor paints, so that assistive technology finds it.
QWidget* asMark(QWidget* widget, const QString& name) {
    setAccessibleRole(*widget, QAccessible::Graphic);
    widget->setAccessibleName(name);
    // The marks lie on top of the painted points, so they must let the mouse through to the
    // editor, which does the hit testing.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return sized(widget, 2 * markRadius, 2 * markRadius);
}

void centreOn(QWidget& mark, QPointF centre) {
    mark.move(centre.toPoint() - QPoint(markRadius, markRadius));
}

} // namespace

/// How one point looks beyond what the curve says about it.
class CurveEditor::Dot final : public QWidget {
public:
    // The editor is the parent and owns the dot. A child made after its parent is on screen stays
    // hidden until show() is called.
    Dot(CurveEditor& editor, std::size_t index) : QWidget(&editor), size(editor, restingSize), stretch_(editor) {
        asMark(this, localized("Point %1").arg(index + 1))->show();
    }

    // The stretch fades the offset out: with 3 degrees of offset and a stretch of 0.5, a point
    // committed at 60 is shown at 61.5.
    [[nodiscard]] CurvePoint displayed(CurvePoint committed) const {
        return {committed.temperature + offset_.temperature * stretch_.value(),
                committed.speed + offset_.speed * stretch_.value()};
    }

    // At a stretch of 1 the dot is exactly where the drag left it, so there is no jump before it
    // moves to its committed place.
    void springBack(CurvePoint from, CurvePoint to) {
        offset_ = {from.temperature - to.temperature, from.speed - to.speed};
        stretch_.jumpTo(1);
        stretch_.animateUnlessReduced(0, Animation::settle);
    }

    AnimatedValue size;

private:
    CurvePoint offset_;
    AnimatedValue stretch_;
};

CurveEditor::CurveEditor(CurveChart chart)
    : chart_(std::move(chart)), nowMarker_(asMark(new QWidget(this), localized("Current temperature"))) {
    // Without tracking, Qt sends move events only while a button is down, and hovering would go
    // unnoticed.
    expanding(this)->setMouseTracking(true);
    arrangeMarks();
}

void CurveEditor::setChart(CurveChart chart) {
    // An equal chart needs no new layout and no repaint.
    if (chart == chart_)
        return;
    chart_ = std::move(chart);
    // The drag is dropped without dragEnded(), which would look up a point that no longer exists.
    if (drag_ && drag_->index >= chart_.curve.points().size())
        drag_.reset();
    arrangeMarks();
    showGrip(Animation::quick);
    update();
}

void CurveEditor::setEditable(bool isEditable) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !isEditable);
    // Once the widget lets the mouse through, it cannot count on a release or a leave event, so
    // the drag and the hover end here.
    if (!isEditable) {
        dragEnded();
        hoverChanged(std::nullopt);
    }
}

Plot CurveEditor::plot() const {
    return CurveChart::plotWithin(contentsRect());
}

std::vector<CurvePoint> CurveEditor::displayedPoints() const {
    std::vector<CurvePoint> points = chart_.curve.points();
    for (std::size_t index = 0; index < points.size(); ++index)
        points[index] = drag_ && drag_->index == index ? drag_->displayed : dots_[index]->displayed(points[index]);
    return points;
}

double CurveEditor::symbolSize(std::size_t index) const {
    return dots_.at(index)->size.value();
}

/// A point that is pulled further than the widget reaches stays whole at its edge.
std::vector<CurvePoint> CurveEditor::visiblePoints(const Plot& plot) const {
    const QRectF room = QRectF(rect()) - (QMarginsF() + markRadius);
    // Pixels count downwards but speed upwards, so the bottom left corner holds the least of both
    // values and the top right corner the most.
    const QPointF least = plot.valueAt(room.bottomLeft());
    const QPointF most = plot.valueAt(room.topRight());
    std::vector<CurvePoint> points = displayedPoints();
    for (auto& [temperature, speed] : points) {
        temperature = clamped(temperature, {least.x(), most.x()});
        speed = clamped(speed, {least.y(), most.y()});
    }
    return points;
}

void CurveEditor::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    const Plot plot = this->plot();
    const std::vector<CurvePoint> points = visiblePoints(plot);
    chart_.drawBackdrop(painter, plot);
    CurveChart::drawLine(painter, plot, points);
    // Without an outline the radius alone sets the size of a dot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(ColorRole::accent));
    for (std::size_t index = 0; index < points.size(); ++index) {
        const double radius = std::sqrt(symbolSize(index) / std::numbers::pi);
        painter.drawEllipse(positionOf(points[index], plot), radius, radius);
    }
    chart_.drawNow(painter, plot);
}

void CurveEditor::resizeEvent(QResizeEvent*) {
    // The marks stand at pixel positions, which shift with the size of the plot.
    arrangeMarks();
}

void CurveEditor::mousePressEvent(QMouseEvent* event) {
    const auto index = hitTest(chart_.curve, plot(), event->position());
    if (event->button() != Qt::LeftButton || !index)
        return;
    const CurvePoint point = chart_.curve.points()[*index];
    // The offset also bridges the two coordinate systems. With the point at 100 in the widget and
    // the pointer at 303 in the window it is -203, and adding the pointer gives 100 again, so the
    // point does not jump to the pointer.
    drag_ = {.index = *index, .grabOffset = positionOf(point, plot()) - event->scenePosition(), .displayed = point};
    showGrip(Animation::quick);
    dragChanged(event->scenePosition());
}

void CurveEditor::mouseMoveEvent(QMouseEvent* event) {
    // Something else, such as a system prompt, may have taken the release.
    if (!event->buttons().testFlag(Qt::LeftButton))
        dragEnded();
    dragChanged(event->scenePosition());
    // Hovering is judged only with no button down, so a drag that passes another point does not
    // highlight it.
    if (event->buttons() == Qt::NoButton)
        hoverChanged(hitTest(chart_.curve, plot(), event->position()));
}

void CurveEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragEnded();
}

void CurveEditor::leaveEvent(QEvent*) {
    hoverChanged(std::nullopt);
}

void CurveEditor::hideEvent(QHideEvent*) {
    dragEnded();
}

// The place asked for may lie outside the curve's bounds. dragPoint() splits it into a rounded
// point for the proposed curve and a freer one for the screen.
void CurveEditor::dragChanged(QPointF pointer) {
    if (!drag_)
        return;
    const QPointF wanted = plot().valueAt(pointer + drag_->grabOffset);
    const DraggedPoint point = dragPoint(chart_.curve, drag_->index, {wanted.x(), wanted.y()});
    drag_->displayed = point.displayed;
    update();

    // The signal carries a local copy and comes last, because a receiver may call setChart() at
    // once, which replaces chart_ and can end the drag.
    FanCurve curve = chart_.curve;
    curve.move(drag_->index, point.committed);
    Q_EMIT edited(curve);
}

void CurveEditor::dragEnded() {
    // drag_ is emptied first, so that showGrip() no longer sees a dragged point and a second call
    // does nothing.
    if (const auto drag = std::exchange(drag_, std::nullopt)) {
        dots_[drag->index]->springBack(drag->displayed, chart_.curve.points()[drag->index]);
        showGrip(Animation::settle);
    }
}

void CurveEditor::hoverChanged(std::optional<std::size_t> index) {
    if (std::exchange(hoveredIndex_, index) != index)
        showGrip(Animation::quick);
}

void CurveEditor::showGrip(const Animation& animation) {
    for (std::size_t index = 0; index < dots_.size(); ++index) {
        const bool isDragged = drag_ && drag_->index == index;
        const double size = isDragged ? draggedSize : hoveredIndex_ == index ? hoveredSize : restingSize;
        // The target is compared, not the present size, so that a new chart in the middle of an
        // animation does not start it again.
        if (size != dots_[index]->size.target())
            dots_[index]->size.animateUnlessReduced(size, animation);
    }
    const Qt::CursorShape shape = drag_ ? Qt::ClosedHandCursor : hoveredIndex_ ? Qt::OpenHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

void CurveEditor::arrangeMarks() {
    const std::vector<CurvePoint>& points = chart_.curve.points();
    // Dots come and go at the end of the list, since the number in a dot's name is fixed when it
    // is made.
    for (; dots_.size() > points.size(); dots_.pop_back())
        delete dots_.back();
    while (dots_.size() < points.size())
        dots_.push_back(new Dot(*this, dots_.size()));

    const Plot plot = this->plot();
    for (std::size_t index = 0; index < points.size(); ++index) {
        const auto& [temperature, speed] = points[index];
        // The marks sit at the committed points, not at the place of a drag or a spring.
        centreOn(*dots_[index], positionOf(points[index], plot));
        setAccessibleValue(*dots_[index], temperatureText(temperature, chart_.unit) + ", " + spokenPercent(speed));
    }
    const auto now = chart_.nowMarker();
    if (now) {
        centreOn(*nowMarker_, positionOf(*now, plot));
        // The marker may be held at the plot's edge, but the value read out is the real
        // temperature.
        setAccessibleValue(*nowMarker_, temperatureText(*chart_.liveTemperature, chart_.unit));
    }
    nowMarker_->setVisible(now.has_value());
}

} // namespace kelvra
