#pragma once

#include "Kelvra/views/components/theme/Theme.h"

namespace kelvra {

/// Lets Tab reach the widget, in the order in which the window is laid out, and rings it while the keyboard has brought
/// the focus there. A click leaves the focus where it was. Call it again to change the radius.
void makeKeyboardFocusable(QWidget& widget, int cornerRadius = controlRadius);

} // namespace kelvra
