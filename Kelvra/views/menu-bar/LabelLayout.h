#pragma once

#include "Kelvra/model/MenuBarContent.h"
#include "Kelvra/views/components/theme/Theme.h"

#include <QRect>
#include <QStringList>

namespace kelvra {

/// How the menu-bar content goes into the slot that a tray gives it: the symbol beside the text where both fit, else
/// the text alone, as large as it can be and with a line for each value.
struct LabelLayout {
    /// The backdrop, within the slot.
    QRect plate;
    /// Empty when the text needs all the room.
    QRect symbol;
    /// The lines share its height, and each is centred.
    QRect text;
    QStringList lines;
    Font font;
    /// The factor by which the letters are narrowed.
    double squeeze = 1;

    [[nodiscard]] static LabelLayout of(const MenuBarContent& content, QSize slot);
    /// The width at which a slot of that height shows both the symbol and the text.
    [[nodiscard]] static int idealWidth(const MenuBarContent& content, int height);
    /// Before it is squeezed, in a font with tabular digits.
    [[nodiscard]] static int lineWidth(QString line, Font font);
};

} // namespace kelvra
