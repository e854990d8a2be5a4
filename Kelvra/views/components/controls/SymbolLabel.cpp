/*
 * Sets a Symbol and a Label side by side and passes each change on to both, so that they keep one
 * colour.
 */
#include "Kelvra/views/components/controls/SymbolLabel.h"

namespace kelvra {

// The gap grows with the font: a size of 13 gives 7.
SymbolLabel::SymbolLabel(const QString& symbolName, const QString& text, Font font, ColorRole color)
    : Stack(Qt::Horizontal, (font.size + 1) / 2), symbol_(new Symbol(symbolName, font, color)),
      label_(new Label(text, font, color)) {
    setFont(font);
    // Without this the symbol could leave the first line once the text wraps.
    aligned(Qt::AlignTop);
    add(symbol_);
    add(label_);
}

void SymbolLabel::setLabel(const QString& symbolName, const QString& text, ColorRole color) {
    symbol_->setSymbol(symbolName, color);
    label_->setText(text);
    label_->setColor(color);
}

SymbolLabel* SymbolLabel::wrapping() {
    label_->wrapping();
    return this;
}

} // namespace kelvra
