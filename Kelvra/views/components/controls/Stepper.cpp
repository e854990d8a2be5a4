/*
 * Turns clicks on two stacked arrows, and the Up and Down keys, into proposed values. An arrow
 * emits edited with the next value but leaves value_ as it was; the owner has to answer with
 * setValue, or the next click proposes the same value again. setValue also switches off the arrow
 * that has reached its end of the range.
 */
#include "Kelvra/views/components/controls/Stepper.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace kelvra {
namespace {

constexpr QSize arrowSize(19, controlHeight / 2);

// One half of the stepper, with a direction of 1 for up and -1 for down. Its chevron is shifted by
// 1.5 towards the other arrow.
class Arrow final : public QAbstractButton {
public:
    Arrow(int direction, QWidget* parent) : QAbstractButton(parent), direction_(direction) {
        hiddenFromAccessibility(this)->setGeometry({QPoint(0, direction > 0 ? 0 : arrowSize.height()), arrowSize});
        setFocusPolicy(Qt::NoFocus);
        // While the arrow is held, Qt repeats the click, and so each repeat proposes a further
        // value.
        setAutoRepeat(true);
    }

private:
    void paintEvent(QPaintEvent*) override {
        WidgetPainter painter(this);
        drawChevron(painter, QRectF(rect()).center() + QPointF(0, 1.5 * direction_), -90 * direction_,
                    themeColor(isDown() ? ColorRole::accent : ColorRole::primary));
    }

    int direction_;
};

} // namespace

Stepper::Stepper(const QString& accessibleName, double step, std::optional<ClosedRange<double>> range)
    : step_(step), range_(range), up_(makeArrow(1)), down_(makeArrow(-1)) {
    setAccessibleRole(*this, QAccessible::SpinBox);
    setAccessibleName(accessibleName);
    makeKeyboardFocusable(*this);
    setFixedSize(arrowSize.width(), controlHeight);
}

QAbstractButton* Stepper::makeArrow(int direction) {
    auto* const arrow = new Arrow(direction, this);
    connect(arrow, &QAbstractButton::clicked, this, [this, direction] {
        const double next = value_ + direction * step_;
        // A last step may be shorter than the others: from 9.5 with a step of 1 and an upper end
        // of 10, it proposes 10.
        Q_EMIT edited(range_ ? clamped(next, *range_) : next);
    });
    return arrow;
}

void Stepper::setValue(double value) {
    value_ = value;
    // The value is kept as given, without clamping; at or beyond an end the arrow leading further
    // out is disabled. Without a range both stay enabled.
    up_->setEnabled(!range_ || value < range_->upper);
    down_->setEnabled(!range_ || value > range_->lower);
}

void Stepper::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Going through the button keeps the limits, as click does nothing on a disabled one.
    case Qt::Key_Up: up_->click(); break;
    case Qt::Key_Down: down_->click(); break;
    default: QWidget::keyPressEvent(event);
    }
}

void Stepper::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    drawBezel(painter, rect());
}

} // namespace kelvra
