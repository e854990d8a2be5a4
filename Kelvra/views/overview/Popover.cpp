#include "Kelvra/views/overview/Popover.h"

#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QScreen>

namespace kelvra {

namespace {

constexpr int arrowHeight = 8;
constexpr int radius = 10;

QPainterPath bubble(const QRectF& body, QPointF tip) {
    const double edge = tip.y() < body.top() ? body.top() : body.bottom();
    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);
    QPainterPath arrow;
    arrow.addPolygon(QPolygonF({{tip.x() - arrowHeight, edge}, tip, {tip.x() + arrowHeight, edge}, body.center()}));
    return shape.united(arrow);
}

} // namespace

Popover::Popover(QWidget& anchor, QWidget* content, int width) : QWidget(&anchor, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Else the click on the anchor that closes it would open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    // Room for the arrow on either side, so that the size does not depend on the place.
    setContentsMargins(0, arrowHeight, 0, arrowHeight);
    setFittedContent(*this, content, width);
    content->setFocus(Qt::PopupFocusReason);
}

void Popover::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    painter.fillRect(rect(), themeColor(ColorRole::menu));
    // The mask cuts off the outer half.
    painter.strokePath(outline_, QPen(themeColor(ColorRole::primary, 0.2), 2));
}

void Popover::resizeEvent(QResizeEvent*) {
    const QRect anchor(parentWidget()->mapToGlobal(QPoint()), parentWidget()->size());
    const QRect screen = parentWidget()->screen()->availableGeometry();
    const bool isBelow = anchor.bottom() + height() <= screen.bottom();
    const int left = std::min(anchor.center().x() - width() / 2, screen.right() + 1 - width());
    const int top = isBelow ? anchor.bottom() + 1 : anchor.top() - height();
    move(std::max(left, screen.left()), std::max(top, screen.top()));

    constexpr int corner = radius + arrowHeight;
    const QPoint tip(std::clamp(anchor.center().x() - x(), corner, width() - corner), isBelow ? 0 : height());
    outline_ = bubble(contentsRect(), tip);
    // Translucent corners would be black on a desktop without a compositor.
    setMask(outline_.toFillPolygon().toPolygon());
}

} // namespace kelvra
