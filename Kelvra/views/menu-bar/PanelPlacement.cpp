/*
 * Finds a place for the panel next to the tray item: it captures the item and its screen first,
 * and computes a position for any panel size later. The panel is centred on the item, moved off it
 * towards the screen's inside, then pushed into the free area.
 */
#include "Kelvra/views/menu-bar/PanelPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace kelvra {

PanelPlacement PanelPlacement::beside(QRect item) {
    // Without a known item the pointer stands in for it, as a rectangle of one pixel.
    if (item.isEmpty())
        item = QRect(QCursor::pos(), QSize(1, 1));
    const QScreen* screen = QGuiApplication::screenAt(item.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return {.item = item, .screen = screen->geometry(), .freeArea = screen->availableGeometry()};
}

QPoint PanelPlacement::position(QSize panel) const {
    const int above = item.top() - screen.top();
    const int below = screen.bottom() - item.bottom();
    const int before = item.left() - screen.left();
    const int after = screen.right() - item.right();

    QRect frame({}, panel);
    frame.moveCenter(item.center());
    // An item in a corner, give or take the tray's border, counts as part of a horizontal tray.
    if (std::min(above, below) <= std::min(before, after) + gap)
        frame.moveTop(above < below ? item.bottom() + 1 + gap : item.top() - gap - panel.height());
    else
        frame.moveLeft(before < after ? item.right() + 1 + gap : item.left() - gap - panel.width());

    // QRect's right and bottom are the last pixels inside, hence the + 1. The outer maximum wins,
    // so a panel too large for the area keeps its left and top edges in view.
    const QRect bounds = freeArea.adjusted(gap, gap, -gap, -gap);
    return {std::max(bounds.left(), std::min(frame.left(), bounds.right() + 1 - panel.width())),
            std::max(bounds.top(), std::min(frame.top(), bounds.bottom() + 1 - panel.height()))};
}

} // namespace kelvra
