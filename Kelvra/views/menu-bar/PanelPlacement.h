#pragma once

#include <QRect>

namespace kelvra {

/// Where the panel opens: beside the tray item, away from the screen's nearest edge, and within the free area.
struct PanelPlacement {
    /// From the panel to the item and to the edges of the free area.
    static constexpr int gap = 6;

    QRect item;
    QRect screen;
    /// What the desktop's bars leave of the screen.
    QRect freeArea;

    /// For the item's place on the desktop, or for the pointer's when the tray does not tell.
    [[nodiscard]] static PanelPlacement beside(QRect item);

    [[nodiscard]] int maximumHeight() const { return freeArea.height() - 2 * gap; }
    [[nodiscard]] QPoint position(QSize panel) const;
};

} // namespace kelvra
