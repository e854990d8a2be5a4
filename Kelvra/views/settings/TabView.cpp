/*
 * Shows one pane at a time, chosen by a row of exclusive buttons. Each button's `toggled` signal
 * sets the visibility of its own pane, so the checked state is the only record of the choice.
 * Checking one button unchecks its sibling, which hides the old pane.
 */
#include "Kelvra/views/settings/TabView.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Divider.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/layout/Surface.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

#include <QAbstractButton>

namespace kelvra {
namespace {

constexpr int tabRadius = 8;

/// Siblings exclude each other, share one tab stop, and pass the choice on with the arrow keys.
class TabButton final : public QAbstractButton {
public:
    explicit TabButton(const TabView::Tab& tab) : symbolName_(tab.symbolName) {
        setAccessibleRole(*this, QAccessible::PageTab);
        makeKeyboardFocusable(*this, tabRadius);
        // The focus must leave a pane before a click hides it, or it would jump to another control.
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setCheckable(true);
        // Exclusion works among buttons with the same parent, so all tabs must lie in the same
        // row.
        setAutoExclusive(true);
        setFont(fonts::subheadline.medium());
        setText(tab.title);
        // Also runs when a sibling's choice unchecks this button, so screen readers never find two
        // selected tabs.
        connect(this, &TabButton::toggled, this, [this](bool isChosen) { setAccessibleSelected(*this, isChosen); });
    }

    // Text 40 wide gives 56 and is raised to 68; text 60 wide gives 76.
    [[nodiscard]] QSize sizeHint() const override { return {std::max(68, textWidth(text(), font()) + 16), 50}; }

private:
    void paintEvent(QPaintEvent*) override {
        WidgetPainter painter(this);
        // Chosen and pressed tabs get the full background, a merely hovered one half of it.
        if (isChecked() || isDown() || underMouse())
            fillRounded(painter, rect(), tabRadius,
                        themeColor(ColorRole::quaternary, isChecked() || isDown() ? 1 : 0.5));
        const QColor ink = themeColor(isChecked() ? ColorRole::accent : ColorRole::secondary);
        // The symbol takes 20 of the height of 50 from 7 down, and the title 15 from 30 down, so
        // they never overlap.
        drawSymbol(painter, QRect(0, 7, width(), 20), symbolName_, 20, ink);
        drawText(painter, QRect(0, 30, width(), 15), text(), ink, Qt::AlignHCenter);
    }

    QString symbolName_;
};

} // namespace

TabView::TabView(const std::vector<Tab>& tabs, QWidget* banner) {
    Stack* const buttons = row(4);
    auto* const bar = new Surface(row(0, {spacer(), buttons, spacer()}), {8, 7, 8, 7}, 0, ColorRole::sidebar);
    Stack* const content = column(0, {bar, new Divider});
    if (banner) {
        content->add(banner);
        content->add(new Divider);
    }
    for (const Tab& tab : tabs) {
        auto* const button = new TabButton(tab);
        buttons->add(button);
        content->add(tab.pane);
        // Hidden before the connection and the check below: the first button's toggle then shows
        // its pane, while the others stay unchecked, emit nothing and leave theirs hidden.
        tab.pane->hide();
        connect(button, &TabButton::toggled, tab.pane, &QWidget::setVisible);
        // Compares addresses, which works only because `tab` is a reference into the vector; a
        // copy would never match.
        button->setChecked(&tab == &tabs.front());
    }
    setContent(*this, content);
}

} // namespace kelvra
