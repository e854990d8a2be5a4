/*
 * Paints a separator that is one pixel high and as wide as its layout allows, and hides it from
 * screen readers.
 */
#include "Kelvra/views/components/controls/Divider.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {

Divider::Divider() {
    hiddenFromAccessibility(this)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), themeColor(ColorRole::separator, 0.8));
}

} // namespace kelvra
