/*
 * Shows a short text, with or without a symbol, on a rounded background that is just large enough
 * for it. The accessible name is the only store of the text, so what is painted and what is read
 * out cannot differ. The symbol decides the background: grey without one, a faint wash of the tint
 * with one.
 */
#include "Kelvra/views/components/controls/Capsule.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

namespace kelvra {
namespace {

constexpr QMargins padding(8, 3, 8, 3);

} // namespace

Capsule::Capsule(const QString& text, Font font) : font_(font) {
    setAccessibleRole(*this, QAccessible::StaticText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(font);
    setText(text);
}

void Capsule::setText(const QString& text) {
    if (text == accessibleName())
        return;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Capsule::setSymbol(const QString& name, ColorRole tint) {
    if (name == symbol_ && tint == tint_)
        return;
    symbol_ = name;
    tint_ = tint;
    updateGeometry();
    update();
}

int Capsule::symbolWidth() const {
    // Includes a gap of 3 before the text, so a font size of 11 gives 14.
    return symbol_.isEmpty() ? 0 : font_.size + 3;
}

QSize Capsule::sizeHint() const {
    // The padding adds 16 across and 6 down: a font size of 11 makes a capsule 19 high.
    return QSize(symbolWidth() + textWidth(text(), font()), font_.size + 2).grownBy(padding);
}

void Capsule::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    fillRounded(painter, rect(), height(),
                symbol_.isEmpty() ? themeColor(ColorRole::quaternary) : themeColor(tint_, 0.12));
    const QRect inside = rect() - padding;
    drawSymbol(painter, QRect(inside.left(), 0, font_.size, height()), symbol_, font_.size, themeColor(tint_));
    drawText(painter, inside.adjusted(symbolWidth(), 0, 0, 0), text(), themeColor(tint_));
}

} // namespace kelvra
