#include "Kelvra/views/components/layout/Card.h"

#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QPaintEvent>

namespace kelvra {

Card::Card() {
    expanding(this)->setContentsMargins(QMargins() + defaultPadding);
}

Card::Card(QWidget* content, int padding) : Card() {
    setContentsMargins(QMargins() + padding);
    setContent(*this, content);
}

void Card::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A tick changes only what is well inside, where there are no corners to work out.
    if ((rect() - (QMargins() + cardRadius / 2)).contains(event->rect()))
        painter.fillRect(event->rect(), themeColor(ColorRole::card));
    else
        drawCard(painter, rect());
}

} // namespace kelvra
