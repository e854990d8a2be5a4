#include "Kelvra/views/components/layout/Card.h"

#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {

Card::Card() {
    expanding(this)->setContentsMargins(QMargins() + defaultPadding);
}

Card::Card(QWidget* content, int padding) : Card() {
    setContentsMargins(QMargins() + padding);
    setContent(*this, content);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawCard(painter, rect());
}

} // namespace kelvra
