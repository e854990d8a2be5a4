/*
 * Shows a verdict as a tinted card, with a symbol beside a title and a subtitle. `setStatus`
 * colours the symbol and the card from the same level, so the two agree.
 */
#include "Kelvra/views/root/SidebarStatus.h"

#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/layout/Surface.h"

namespace kelvra {

SidebarStatus::SidebarStatus()
    : symbol_(new Symbol), title_(new Label({}, fonts::callout.semibold())),
      subtitle_(new Label({}, fonts::caption.tabular(), ColorRole::secondary)) {
    auto* const texts = expanding(column(2, {title_->wrapping(2), subtitle_->wrapping(2)}));
    // Teal lasts only until the first `setStatus` gives the card the colour of a level.
    surface_ = new Surface(row(8, {sized(symbol_, 18, 16), texts})->aligned(Qt::AlignTop), {12, 12, 12, 12}, cardRadius,
                           ColorRole::teal, 0.1);
    setContent(*this, surface_);
    expanding(this);
}

void SidebarStatus::setStatus(const SidebarContent::Status& status) {
    symbol_->setSymbol(symbolName(status.level), color(status.level));
    surface_->setFill(color(status.level));
    title_->setText(status.title);
    subtitle_->setText(status.subtitle);
    // With no facts to tell, the title stands alone.
    subtitle_->setVisible(!status.subtitle.isEmpty());
}

} // namespace kelvra
