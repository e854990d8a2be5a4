/*
 * Maps a value to a place on the track and back, and paints the knob there. Dragging and keys both
 * go through edit, which rounds to a step, lets setValue clamp the result and emits edited if the
 * value really changed. A drag lasts as long as grabOffset_ holds a number, from a left press to
 * the left release that emits editingEnded; keys emit edited without it.
 */
#include "Kelvra/views/components/controls/Slider.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QMouseEvent>

#include <cmath>

namespace kelvra {
namespace {

constexpr double knobRadius = 9;
// The knob's centre stays this far from either side, so the whole knob fits with 1 to spare.
constexpr double inset = knobRadius + 1;

} // namespace

Slider::Slider(const QString& accessibleName, ClosedRange<double> range, double step)
    : range_(range), step_(step), value_(range.lower) {
    setAccessibleRole(*this, QAccessible::Slider);
    setAccessibleName(accessibleName);
    makeKeyboardFocusable(*this, 11);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Slider::setValue(double value) {
    if (const double allowed = clamped(value, range_); std::exchange(value_, allowed) != allowed)
        update();
}

QPointF Slider::positionOf(double value) const {
    // For a width of 120 and a range of 0 to 100, a value of 25 lies at 35, as the centre travels
    // from 10 to 110. The range must have some length, because it is divided by.
    return {std::lerp(inset, width() - inset, (value - range_.lower) / (range_.upper - range_.lower)), height() / 2.0};
}

void Slider::edit(double value) {
    const double before = value_;
    // Steps are counted from the lower end, not from 0: with a lower end of 1 and a step of 4, 6
    // becomes 5.
    setValue(step_ > 0 ? range_.lower + std::round((value - range_.lower) / step_) * step_ : value);
    if (value_ != before)
        Q_EMIT edited(value_);
}

void Slider::dragTo(double x) {
    // The maximum keeps the divisor positive when the widget is no wider than the two insets.
    edit(std::lerp(range_.lower, range_.upper, (x - inset) / std::max(1.0, width() - 2 * inset)));
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const double offset = positionOf(value_).x() - event->position().x();
    const bool isOnKnob = std::abs(offset) <= knobRadius;
    // A knob grabbed off its centre keeps that distance and does not jump: with the centre at 35
    // and a press at 38 the offset is -3, and moving to 50 puts the centre at 47. Elsewhere the
    // knob comes to the pointer, and the offset of 0 still marks a drag.
    grabOffset_ = isOnKnob ? offset : 0;
    if (!isOnKnob)
        dragTo(event->position().x());
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    if (grabOffset_)
        dragTo(event->position().x() + *grabOffset_);
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    // The exchange ends the drag, so a release that had no drag before it emits nothing.
    if (event->button() == Qt::LeftButton && std::exchange(grabOffset_, std::nullopt))
        Q_EMIT editingEnded();
}

void Slider::keyPressEvent(QKeyEvent* event) {
    const double step = step_ > 0 ? step_ : (range_.upper - range_.lower) / 100;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: edit(value_ - step); break;
    case Qt::Key_Right:
    case Qt::Key_Up: edit(value_ + step); break;
    case Qt::Key_PageDown: edit(value_ - 10 * step); break;
    case Qt::Key_PageUp: edit(value_ + 10 * step); break;
    case Qt::Key_Home: edit(range_.lower); break;
    case Qt::Key_End: edit(range_.upper); break;
    default: QWidget::keyPressEvent(event);
    }
}

void Slider::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    const QPointF centre = positionOf(value_);
    const QRectF track(1, centre.y() - 2, width() - 2, 4);
    fillRounded(painter, track, 2, themeColor(ColorRole::primary, 0.14));
    fillRounded(painter, QRectF(track.topLeft(), QPointF(centre.x(), track.bottom())), 2,
                themeColor(ColorRole::accent));
    drawKnob(painter, QRectF(centre, centre).adjusted(-knobRadius, -knobRadius, knobRadius, knobRadius));
}

} // namespace kelvra
