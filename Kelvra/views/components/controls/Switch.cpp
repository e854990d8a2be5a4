/*
 * Draws a track and a knob from position_, which moves between 0 for off and 1 for on.
 */
#include "Kelvra/views/components/controls/Switch.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {

Switch::Switch(const QString& accessibleName) {
    setAccessibleRole(*this, QAccessible::CheckBox);
    setAccessibleName(accessibleName);
    makeKeyboardFocusable(*this, 10);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCheckable(true);
    // toggled comes for clicks and for setChecked alike, so the knob follows both.
    connect(this, &QAbstractButton::toggled, this,
            [this](bool isOn) { position_.animateUnlessReduced(isOn ? 1 : 0, Animation::quick); });
}

void Switch::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    const double position = position_.value();
    // The two tracks fade into each other: halfway, the grey one is at 0.08 and the accent at 0.5.
    fillRounded(painter, rect(), height(), themeColor(ColorRole::primary, 0.16 * (1 - position)));
    fillRounded(painter, rect(), height(), themeColor(ColorRole::accent, position));
    // At 36 by 20 the knob is 16 wide and its left edge goes from 2 to 18, which leaves 2 free at
    // either end.
    drawKnob(painter, QRectF(2 + position * (width() - height()), 2, height() - 4, height() - 4));
}

} // namespace kelvra
