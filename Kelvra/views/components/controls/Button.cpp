/*
 * Draws a push button by itself, from bezel to label, and sizes it from the measurements that it
 * paints with. The setters store a kind or a symbol and ask for a new layout and a repaint;
 * sizeHint and paintEvent both go through labelWidth, so a change to one part of the label reaches
 * both. The kind, the checked state and the pointer decide the ink, and the face mostly follows
 * from the ink.
 */
#include "Kelvra/views/components/controls/Button.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

namespace kelvra {
namespace {

constexpr int symbolGap = 4;
constexpr int menuArrowWidth = 13;

} // namespace

Button::Button(const QString& text, Kind kind, Font font) : font_(font) {
    setAccessibleRole(*this, QAccessible::Button);
    makeKeyboardFocusable(*this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Repaints the button as the pointer comes and goes, which inkRole depends on because it reads
    // underMouse().
    setAttribute(Qt::WA_Hover);
    // Qt makes push buttons in a dialog auto-default, and one with the focus would then take
    // Return from the button chosen with setDefault.
    setAutoDefault(false);
    setFont(font);
    setText(text);
    setKind(kind);
}

void Button::setKind(Kind kind) {
    // A bordered button under construction already has this kind, so it returns here with no
    // cursor set.
    if (std::exchange(kind_, kind) == kind)
        return;
    setCursor(kind == Kind::link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
}

Button* Button::setSymbol(const QString& name, SymbolPlace place) {
    if (name != symbol_ || place != symbolPlace_) {
        symbol_ = name;
        symbolPlace_ = place;
        updateGeometry();
        update();
    }
    return this;
}

ColorRole Button::inkRole() const {
    switch (kind_) {
    case Kind::prominent: return ColorRole::onAccent;
    case Kind::destructive: return ColorRole::red;
    case Kind::link: return ColorRole::accent;
    case Kind::bordered: return isChecked() ? ColorRole::onAccent : ColorRole::primary;
    case Kind::borderless: break;
    }
    return isChecked() ? ColorRole::accent : underMouse() ? ColorRole::primary : ColorRole::secondary;
}

ColorRole Button::faceRole() const {
    // Red is hard to read on the dark theme's grey face.
    if (kind_ == Kind::destructive && isDarkTheme())
        return ColorRole::quaternary;
    return inkRole() == ColorRole::onAccent ? ColorRole::accent : ColorRole::control;
}

int Button::symbolSide() const {
    return symbol_.isEmpty() ? 0 : text().isEmpty() ? font_.symbolSide() : font_.size + 1;
}

int Button::labelWidth() const {
    const int gap = symbol_.isEmpty() || text().isEmpty() ? 0 : symbolGap;
    // With a font size of 13, a symbol, a text 40 wide and a menu, this is 14 + 4 + 40 + 13 = 71,
    // and a bezel makes the hint 93.
    return symbolSide() + gap + textWidth(text(), font()) + (menu() ? menuArrowWidth : 0);
}

QSize Button::sizeHint() const {
    if (hasBezel())
        return {labelWidth() + (text().isEmpty() ? 16 : 22), controlHeight};
    return kind_ == Kind::link ? QSize(labelWidth(), font_.lineHeight())
                               : QSize(std::max(labelWidth(), controlHeight), controlHeight);
}

void Button::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    if (hasBezel())
        drawBezel(painter, rect(), faceRole(), isDown());
    // White on a dimmed accent is faint enough as it is.
    if (faceRole() == ColorRole::accent)
        painter.setOpacity(1);
    const QColor ink = themeColor(inkRole(), isDown() && !hasBezel() ? 0.6 : 1);
    QRect label((width() - labelWidth()) / 2, 0, labelWidth(), height());
    if (menu()) {
        drawChevron(painter, QPointF(label.right() - 2, height() / 2.0), 90, ink);
        // The arrow has the last 13 of the label; the symbol and the text share what is left.
        label.adjust(0, 0, -menuArrowWidth, 0);
    }
    const bool leads = symbolPlace_ == SymbolPlace::leading;
    const QRect symbol(label.left() + (leads ? 0 : label.width() - symbolSide()), 0, symbolSide(), height());
    drawSymbol(painter, symbol, symbol_, symbolSide(), ink);
    // The text keeps to the edge away from the symbol, so the gap falls between them: in a label
    // 58 wide with a leading symbol of 14, a text of 40 starts at 18.
    drawText(painter, label, text(), ink, leads ? Qt::AlignRight : Qt::AlignLeft);
}

Button* symbolButton(const char* symbol, const QString& accessibleName, const QString& toolTip) {
    auto* const button = new Button({}, Button::Kind::borderless);
    button->setSymbol(symbol);
    button->setAccessibleName(accessibleName);
    button->setToolTip(toolTip);
    return button;
}

} // namespace kelvra
