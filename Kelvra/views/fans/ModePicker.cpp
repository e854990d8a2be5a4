/*
 * Puts a card for each cooling mode into a grid under a heading; a click goes straight to the
 * model, and refresh() selects the card whose mode the preferences hold, so a click by itself
 * selects nothing here.
 */
#include "Kelvra/views/fans/ModePicker.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/SectionTitle.h"
#include "Kelvra/views/components/layout/AdaptiveGrid.h"
#include "Kelvra/views/fans/ModeCard.h"

namespace kelvra {

ModePicker::ModePicker(AppModel& model) : Stack(Qt::Vertical, 12), model_(model) {
    auto* const grid = new AdaptiveGrid(10, 12, allCases<CoolingMode>.size());
    for (const CoolingMode mode : allCases<CoolingMode>) {
        cards_.push_back(new ModeCard(mode));
        grid->add(cards_.back());
        // The mode is copied because the loop variable is gone when a click comes; the model is
        // held by reference and must outlive the connection.
        connect(cards_.back(), &QAbstractButton::clicked, this, [&model, mode] { model.setMode(mode); });
    }
    add(new SectionTitle(localized("Cooling")));
    add(grid);
}

void ModePicker::refresh() {
    for (ModeCard* card : cards_)
        card->setSelected(card->mode() == model_.preferences().cooling().mode);
}

} // namespace kelvra
