#include "Kelvra/views/components/controls/Placeholder.h"

#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"

namespace kelvra {

Placeholder::Placeholder(const QString& symbolName, const QString& title, const QString& description)
    : Stack(Qt::Vertical, 0), title_(new Label(title, fonts::title2.bold())) {
    Stack* const texts =
        column(6, {title_->wrapping(2)->aligned(Qt::AlignHCenter),
                   paragraph(description, fonts::body, ColorRole::secondary)->aligned(Qt::AlignHCenter)});
    texts->aligned(Qt::AlignHCenter)->setMaximumWidth(420);
    expanding(this)->aligned(Qt::AlignHCenter)->padded(16);
    add(spacer());
    add(column(12, {new Symbol(symbolName, Font{40}, ColorRole::tertiary), texts})->aligned(Qt::AlignHCenter));
    add(spacer());
}

void Placeholder::setTitle(const QString& title) {
    title_->setText(title);
}

} // namespace kelvra
