/*
 * Lays its content out as a button and runs press_ to 1 on a press and back to 0 on release. Each
 * change of that value reaches showPress, which puts an Effect on the widget or takes it off, and
 * the Effect reads the same value to dim and shrink the picture.
 */
#include "Kelvra/views/components/controls/Pressable.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/layout/Stack.h"

#include <QGraphicsEffect>
#include <QPainter>

#include <cmath>

namespace kelvra {

class Pressable::Effect final : public QGraphicsEffect {
public:
    explicit Effect(const Pressable& button) : button_(button) {}

private:
    // Halfway through a press the opacity is 0.925 and the scale 0.985. A plain button, or one
    // under reduced motion, keeps the scale at 1 and still dims.
    void draw(QPainter* painter) override {
        const double press = button_.press_.value();
        const double scale = button_.feedback_ == Feedback::plain || reducesMotion() ? 1 : std::lerp(1, 0.97, press);
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        const QPointF centre = QRectF(button_.rect()).center();
        painter->save();
        painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        painter->setOpacity(std::lerp(1, 0.85, press));
        painter->translate(centre);
        painter->scale(scale, scale);
        // The origin now lies at the button's centre, so the offset is taken from there; this
        // makes the picture shrink towards its middle and not towards a corner.
        painter->drawPixmap(offset - centre, picture);
        painter->restore();
    }

    const Pressable& button_;
};

Pressable::Pressable(QWidget* content, int cornerRadius, Feedback feedback)
    : feedback_(feedback), press_(*this, 0, [this] { showPress(); }) {
    setAccessibleRole(*this, QAccessible::Button);
    makeKeyboardFocusable(*this, cornerRadius);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (content)
        setContent(*this, content);
    connect(this, &QAbstractButton::pressed, this, [this] { press_.animateTo(1, Animation::quick); });
    connect(this, &QAbstractButton::released, this, [this] { press_.animateTo(0, Animation::quick); });
}

// A value of 0 is not enough to remove the effect, because a press also starts from 0; the value
// must be at rest too. Setting a null effect deletes the old one, which the widget owns.
void Pressable::showPress() {
    // An effect paints through a pixmap, so it is there only during a press.
    if (press_.value() == 0 && !press_.isMoving())
        setGraphicsEffect(nullptr);
    else if (!graphicsEffect())
        setGraphicsEffect(new Effect(*this));
    update();
}

} // namespace kelvra
