/*
 * Draws the button for one cooling mode, with symbol, title and subtitle. The mode is fixed at
 * construction; setSelected() changes the accessible state and the symbol at once, and starts an
 * animation whose value paintEvent() uses to fade between the plain and the selected card.
 */
#include "Kelvra/views/fans/ModeCard.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {
namespace {

constexpr int padding = 16;
constexpr int minimumContentHeight = 104;

QString subtitle(CoolingMode mode) {
    switch (mode) {
    case CoolingMode::automatic: return localized("macOS with optional heat protection.");
    case CoolingMode::curve: return localized("Speed follows temperature.");
    case CoolingMode::fixed: return localized("One steady speed.");
    case CoolingMode::max: return localized("Most cooling, most noise.");
    }
    // Reached only by a value that is none of the four modes; the switch has no default.
    return {};
}

} // namespace

ModeCard::ModeCard(CoolingMode mode)
    : mode_(mode), symbol_(new Symbol(symbolName(mode), fonts::title2, ColorRole::secondary)) {
    symbol_->setFixedHeight(28);
    // The padding counts above and below the content: 104 + 2 × 16 = 136.
    setMinimumHeight(minimumContentHeight + 2 * padding);
    setContent(*this,
               column(8, {symbol_, paragraph(title(mode), fonts::headline),
                          paragraph(subtitle(mode), fonts::callout, ColorRole::secondary)}),
               QMargins() + padding);
}

void ModeCard::setSelected(bool isSelected) {
    setAccessibleSelected(*this, isSelected);
    symbol_->setSymbol(symbolName(mode_), isSelected ? ColorRole::accent : ColorRole::secondary);
    selection_.animateTo(isSelected ? 1 : 0);
}

void ModeCard::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    // The two looks are drawn over each other with opacities that add up to 1. At a selection
    // value of 0.25 the plain card has 0.75 and the accent fill and outline 0.25; at 0 or 1 only
    // one look remains.
    painter.setOpacity(1 - selection_.value());
    drawCard(painter, rect());
    painter.setOpacity(selection_.value());
    fillRounded(painter, rect(), cardRadius, themeColor(ColorRole::accent, 0.1));
    strokeRounded(painter, rect(), cardRadius, themeColor(ColorRole::accent), 2);
}

} // namespace kelvra
