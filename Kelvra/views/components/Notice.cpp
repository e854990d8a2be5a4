/*
 * Lays out a symbol beside a column of headline and explanation. The constructor builds the three
 * controls with empty texts, and `setNotice` then refills them in place, so one notice can show
 * changing content without being rebuilt.
 */
#include "Kelvra/views/components/Notice.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"

namespace kelvra {

Notice::Notice()
    : Stack(Qt::Horizontal, 8), symbol_(new Symbol), title_(paragraph({}, fonts::headline)),
      detail_(paragraph({}, fonts::callout, ColorRole::secondary)) {
    combinedForAccessibility(this)->aligned(Qt::AlignTop);
    add(symbol_);
    add(column(2, {title_, detail_}));
}

void Notice::setNotice(const Content& content) {
    symbol_->setSymbol(content.symbol, content.tint);
    title_->setText(content.title);
    detail_->setText(content.detail);
}

} // namespace kelvra
