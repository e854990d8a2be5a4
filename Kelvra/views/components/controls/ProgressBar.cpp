/*
 * Draws a faint capsule over the whole width and a tinted one over the filled part, and repaints
 * when the fraction or the tint changes.
 */
#include "Kelvra/views/components/controls/ProgressBar.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {

ProgressBar::ProgressBar(int width) {
    hiddenFromAccessibility(this)->setFixedSize(width, 6);
}

void ProgressBar::setFraction(double fraction, ColorRole tint) {
    // Written so that NaN, which is not greater than 0, gives an empty bar; 1.2 gives a full one.
    const double allowed = fraction > 0 ? std::min(fraction, 1.0) : 0;
    if (allowed == fraction_ && tint == tint_)
        return;
    fraction_ = allowed;
    tint_ = tint;
    update();
}

void ProgressBar::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    fillRounded(painter, rect(), height(), themeColor(ColorRole::quaternary));
    fillRounded(painter, QRectF(0, 0, fraction_ * width(), height()), height(), themeColor(tint_));
}

} // namespace kelvra
