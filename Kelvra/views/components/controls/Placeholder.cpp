/*
 * Fills an empty area with a large symbol, a title and a description, centred both ways. The
 * constructor builds the three parts once and keeps pointers to them, and the setters change them
 * in place without rebuilding the layout.
 */
#include "Kelvra/views/components/controls/Placeholder.h"

#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"

namespace kelvra {

Placeholder::Placeholder(const QString& symbolName, const QString& title, const QString& description)
    : Stack(Qt::Vertical, 0), symbol_(new Symbol(symbolName, Font{40}, ColorRole::tertiary)),
      title_(new Label(title, fonts::title2.bold())),
      description_(paragraph(description, fonts::body, ColorRole::secondary)) {
    Stack* const texts =
        column(6, {title_->wrapping(2)->aligned(Qt::AlignHCenter), description_->aligned(Qt::AlignHCenter)});
    // The limit makes a long description wrap in a narrow column however wide the area is.
    texts->aligned(Qt::AlignHCenter)->setMaximumWidth(420);
    expanding(this)->aligned(Qt::AlignHCenter)->padded(16);
    // This spacer and the one after the content share the spare height, which keeps the content in
    // the middle.
    add(spacer());
    add(column(12, {symbol_, texts})->aligned(Qt::AlignHCenter));
    add(spacer());
}

void Placeholder::setTitle(const QString& title) {
    title_->setText(title);
}

void Placeholder::setMessage(const QString& symbolName, const QString& title, const QString& description) {
    symbol_->setSymbol(symbolName, ColorRole::tertiary);
    title_->setText(title);
    description_->setText(description);
}

} // namespace kelvra
