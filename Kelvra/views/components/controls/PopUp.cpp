/*
 * Shows the current item's text on a bezel and, on a click or the Up or Down key, opens a menu
 * built afresh from the items. A choice in the menu goes through setCurrentIndex, which also
 * renews the spoken value, and then out as chosen. Text is looked up with items_.value, which
 * gives an empty string for an index outside the list, so the items and the index may be set in
 * either order.
 */
#include "Kelvra/views/components/controls/PopUp.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QKeyEvent>
#include <QMenu>

namespace kelvra {
namespace {

// The wide right side keeps the text clear of the two chevrons, which are drawn 13.5 from the
// right edge.
constexpr QMargins padding(10, 0, 26, 0);
constexpr int widestText = 240;

} // namespace

PopUp::PopUp(const QString& accessibleName, const QStringList& items) {
    setAccessibleRole(*this, QAccessible::ComboBox);
    setAccessibleName(accessibleName);
    makeKeyboardFocusable(*this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setItems(items);
    connect(this, &QAbstractButton::clicked, this, &PopUp::openMenu);
}

void PopUp::setItems(const QStringList& items) {
    if (items == items_)
        return;
    items_ = items;
    setAccessibleValue(*this, items_.value(current_));
    updateGeometry();
    update();
}

void PopUp::setCurrentIndex(int index) {
    // The new index is stored in any case; the exchange yields the old one, so an unchanged index
    // ends here without a repaint.
    if (std::exchange(current_, index) == index)
        return;
    setAccessibleValue(*this, items_.value(current_));
    update();
}

QSize PopUp::sizeHint() const {
    int widest = 0;
    for (const QString& item : items_)
        widest = std::max(widest, textWidth(item, font()));
    // Long items do not widen the button without limit: a widest text of 300 counts as 240, and
    // the padding makes that 276.
    return QSize(std::min(widest, widestText), controlHeight).grownBy(padding);
}

QSize PopUp::minimumSizeHint() const {
    // A layout may squeeze the button to 96, but one whose hint is narrower keeps its hint as the
    // minimum.
    return sizeHint().boundedTo({96, controlHeight});
}

void PopUp::openMenu() {
    auto* const menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(width() + 17);
    QAction* current = nullptr;
    for (int index = 0; index < items_.size(); ++index) {
        const QString& item = items_[index];
        // A menu takes a single ampersand as a shortcut mark, so it is doubled to show as itself.
        QAction* const action =
            item.isEmpty() ? menu->addSeparator() : menu->addAction(QString(item).replace("&", "&&"));
        action->setCheckable(true);
        action->setChecked(index == current_);
        current = index == current_ ? action : current;
        // The menu outlives this call, so the closure keeps its own copy of the item. If setItems
        // has since put another text at this index, the choice is dropped rather than reported for
        // the wrong item.
        connect(action, &QAction::triggered, this, [this, index, item] {
            if (index == current_ || items_.value(index) != item)
                return;
            setCurrentIndex(index);
            Q_EMIT chosen(index);
        });
    }
    // The current item comes to lie on the button's own text.
    menu->popup(mapToGlobal(QPoint(-17, 0)), current);
    menu->setActiveAction(current);
}

void PopUp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        openMenu();
    else
        QAbstractButton::keyPressEvent(event);
}

void PopUp::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    drawBezel(painter, rect(), ColorRole::control, isDown());
    drawText(painter, rect() - padding, items_.value(current_), themeColor(ColorRole::primary));
    for (const int side : {-1, 1})
        drawChevron(painter, QPointF(width() - 13.5, height() / 2.0 + 3 * side), 90 * side,
                    themeColor(ColorRole::primary, 0.75), 2.5);
}

} // namespace kelvra
