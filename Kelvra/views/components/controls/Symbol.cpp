/*
 * Draws a symbol, with a faint circle behind it if asked, and fades from the previous look to the
 * new one. setSymbol keeps the old look in previous_ and restarts fade_, and paintEvent draws both
 * looks until the fade ends.
 */
#include "Kelvra/views/components/controls/Symbol.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

namespace kelvra {

Symbol::Symbol(const QString& name, Font font, ColorRole color) : font_(font), look_{name, color} {
    hiddenFromAccessibility(this)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Symbol::setSymbol(const QString& name, ColorRole color) {
    if (name == look_.name && color == look_.color)
        return;
    previous_ = std::exchange(look_, {name, color});
    // The fade rests at 1, so it has to be put back to 0 first.
    fade_.jumpTo(0);
    fade_.animateTo(1);
}

Symbol* Symbol::onCircle(int diameter) {
    hasCircle_ = true;
    setFixedSize(diameter, diameter);
    return this;
}

QSize Symbol::sizeHint() const {
    // One text line high, so that the symbol lines up with text in the same font beside it.
    return {font_.symbolSide(), font_.lineHeight()};
}

void Symbol::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    const double opacity = painter.opacity();
    const auto draw = [&](const Look& look, double presence) {
        // Multiplied with the painter's opacity from the start, which would otherwise be lost.
        painter.setOpacity(opacity * presence);
        if (hasCircle_)
            fillRounded(painter, rect(), height(), themeColor(look.color, 0.12));
        drawSymbol(painter, rect(), look.name, font_.symbolSide(), themeColor(look.color));
    };
    if (fade_.isMoving())
        draw(previous_, 1 - fade_.value());
    draw(look_, fade_.value());
}

} // namespace kelvra
