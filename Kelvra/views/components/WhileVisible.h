#pragma once

#include "support/Subscription.h"

class QWidget;

namespace kelvra {

/// Holds what `start` returns for as long as the widget is shown in a window that is on screen, neither minimised nor
/// covered, and calls it anew each time that comes true again. Changes take effect on the next turn of the event loop,
/// so the hold outlives a widget that is destroyed, and its end must not touch it.
void whileVisible(QWidget& widget, std::function<Subscription()> start);

} // namespace kelvra
