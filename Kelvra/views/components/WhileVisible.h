#pragma once

#include "support/Subscription.h"

class QWidget;

namespace kelvra {

/// Holds what `start` returns for as long as the widget is shown in a window that is on screen and not minimised, and
/// calls it anew each time that comes true again. Changes take effect on the next turn of the event loop; the widget's
/// destruction ends the hold, after the destructor of the widget's own class has run.
void whileVisible(QWidget& widget, std::function<Subscription()> start);

} // namespace kelvra
