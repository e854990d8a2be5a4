/*
 * Draws a ring of spokes that grow stronger around the circle and turns it in jumps of one spoke,
 * driven by a looping animation that runs while the widget is visible.
 */
#include "Kelvra/views/components/controls/Spinner.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/WhileVisible.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QPointer>

namespace kelvra {
namespace {

constexpr int spokes = 8;

} // namespace

Spinner::Spinner() {
    setAccessibleRole(*this, QAccessible::ProgressBar);
    setAccessibleName(localized("In progress"));
    setFixedSize(16, 16);
    turn_.setStartValue(0);
    // Both ends are whole numbers, so the value moves in whole spokes, about 100 ms each. The end
    // value is a full turn and looks the same as 0.
    turn_.setEndValue(spokes);
    turn_.setDuration(800);
    turn_.setLoopCount(-1);
    connect(&turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // turn_ is destroyed before the QWidget base, so the closures hold a QPointer, which is null
    // should the stop come that late.
    whileVisible(*this, [turn = QPointer(&turn_)] {
        turn->start();
        return Subscription([turn] {
            if (turn)
                turn->stop();
        });
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    painter.translate(QRectF(rect()).center());
    painter.rotate(360.0 / spokes * turn_.currentValue().toInt());
    // The opacity rises from 0.08 to 0.64, and the last spoke, after a full circle, lies at the
    // current angle.
    for (int spoke = 1; spoke <= spokes; ++spoke) {
        painter.rotate(360.0 / spokes);
        fillRounded(painter, QRectF(-1, -8, 2, 5), 1, themeColor(ColorRole::primary, 0.08 * spoke));
    }
}

} // namespace kelvra
