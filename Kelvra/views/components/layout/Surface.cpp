/*
 * Draws a rounded, possibly translucent rectangle and lays the content over it within the padding.
 */
#include "Kelvra/views/components/layout/Surface.h"

#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {

Surface::Surface(QWidget* content, QMargins padding, int radius, ColorRole fill, double opacity)
    : radius_(radius), fill_(fill), opacity_(opacity) {
    setContent(*this, content, padding);
}

void Surface::setFill(ColorRole fill) {
    // exchange returns the old fill, so setting the same colour again causes no repaint.
    if (std::exchange(fill_, fill) != fill)
        update();
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRounded(painter, rect(), radius_, themeColor(fill_, opacity_));
}

} // namespace kelvra
