/*
 * Lays out the title and the value as labels, and paints the symbol and the background itself.
 * `setRow` stores the content, hands it on to the labels and to accessibility, and asks for a
 * repaint, in which `paintEvent` reads it back.
 */
#include "Kelvra/views/root/SidebarRow.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

namespace kelvra {
namespace {

constexpr int symbolWidth = 18;
constexpr int spacing = 8;

} // namespace

SidebarRow::SidebarRow()
    : Pressable(nullptr, controlRadius, Feedback::plain), title_(new Label),
      value_(new Label({}, fonts::body.tabular())) {
    // The left margin is 7 + 18 + 8 = 33, which keeps the labels clear of the symbol that
    // `paintEvent` draws at `inset`.
    setContent(*this, row(spacing, {expanding(title_), value_->rigid()}), {inset + symbolWidth + spacing, 7, 8, 7});
    setAttribute(Qt::WA_Hover);
    expanding(this);
}

void SidebarRow::setRow(const Content& content) {
    if (content == content_)
        return;
    // Stored before the colours are set, because `ink` looks up the selection in `content_`.
    content_ = content;
    title_->setText(content.title);
    title_->setColor(ink(ColorRole::primary));
    value_->setText(content.value);
    value_->setColor(ink(content.valueColor));
    if (accessibleName() != content.title)
        setAccessibleName(content.title);
    setAccessibleValue(*this, content.value);
    setAccessibleSelected(*this, content.isSelected);
    update();
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The selection comes first, so a selected row does not change under the pointer.
    if (content_.isSelected)
        fillRounded(painter, rect(), controlRadius, themeColor(ColorRole::accent));
    else if (underMouse())
        fillRounded(painter, rect(), controlRadius, themeColor(ColorRole::primary, 0.05));
    // A `Symbol` would fade to its new colour, and so vanish for a moment against the selection.
    drawSymbol(painter, QRect(inset, 0, symbolWidth, height()), content_.symbol, fonts::body.symbolSide(),
               themeColor(ink(content_.symbolColor)));
}

} // namespace kelvra
