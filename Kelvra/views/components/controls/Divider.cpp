#include "Kelvra/views/components/controls/Divider.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"

namespace kelvra {

Divider::Divider(Qt::Orientation orientation) {
    const QSizePolicy across(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hiddenFromAccessibility(this)->setSizePolicy(orientation == Qt::Horizontal ? across : across.transposed());
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), themeColor(ColorRole::separator, 0.8));
}

} // namespace kelvra
