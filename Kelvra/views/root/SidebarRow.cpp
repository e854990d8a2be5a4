#include "Kelvra/views/root/SidebarRow.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {

SidebarRow::SidebarRow()
    : Pressable(nullptr, controlRadius, Feedback::plain), symbol_(new Symbol), title_(new Label),
      value_(new Label({}, fonts::body.tabular())) {
    setContent(*this, row(8, {sized(symbol_, 18, 18), expanding(title_), value_->rigid()}), {inset, 6, 8, 6});
    setAttribute(Qt::WA_Hover);
    expanding(this);
}

void SidebarRow::setRow(const Content& content) {
    const auto ink = [&](ColorRole usual) { return content.isSelected ? ColorRole::onAccent : usual; };
    symbol_->setSymbol(content.symbol, ink(content.symbolColor));
    title_->setText(content.title);
    title_->setColor(ink(ColorRole::primary));
    value_->setText(content.value);
    value_->setColor(ink(content.valueColor));
    if (accessibleName() != content.title)
        setAccessibleName(content.title);
    setAccessibleValue(*this, content.value);
    if (std::exchange(isSelected_, content.isSelected) != content.isSelected) {
        setAccessibleSelected(*this, isSelected_);
        update();
    }
}

void SidebarRow::paintEvent(QPaintEvent*) {
    if (!isSelected_ && !underMouse())
        return;
    QPainter painter(this);
    fillRounded(painter, rect(), controlRadius,
                isSelected_ ? themeColor(ColorRole::accent) : themeColor(ColorRole::primary, 0.05));
}

} // namespace kelvra
