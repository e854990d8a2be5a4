/*
 * Paints a layout computed for the slot at hand: first the plate, then the symbol if there is room
 * for it, then the lines of text. Pixmaps go through the same paint method, so both routes give
 * the same picture.
 */
#include "Kelvra/views/menu-bar/MenuBarLabel.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"
#include "Kelvra/views/menu-bar/LabelLayout.h"

namespace kelvra {
namespace {

constexpr QColor plateColor(0x2a, 0x2a, 0x2d);
constexpr QColor inkColor(0xff, 0xff, 0xff);
constexpr double digitHeightPerSize = 0.73;

void drawLines(QPainter& painter, const LabelLayout& layout) {
    const double lineHeight = layout.text.height() / static_cast<double>(layout.lines.size());
    const double digitHeight = std::round(layout.font.size * digitHeightPerSize);
    painter.setFont(layout.font);
    painter.setPen(inkColor);
    painter.scale(layout.squeeze, 1);
    double top = layout.text.top();
    for (const QString& line : layout.lines) {
        const double width = LabelLayout::lineWidth(line, layout.font) * layout.squeeze;
        const double left = layout.text.left() + (layout.text.width() - width) / 2;
        // The painter's x axis is scaled by the squeeze, so the position is divided by it to land
        // at the intended pixel.
        painter.drawText(QPointF(left / layout.squeeze, std::round(top + (lineHeight + digitHeight) / 2)), line);
        top += lineHeight;
    }
}

} // namespace

void MenuBarLabel::paint(QPainter* painter, const QRect& slot, QIcon::Mode, QIcon::State) {
    const LabelLayout layout = LabelLayout::of(content_, slot.size());
    // The restore below undoes the translation and the horizontal scaling from drawLines.
    painter->save();
    painter->translate(slot.topLeft());
    fillRounded(*painter, layout.plate, layout.plate.height() / (layout.symbol.isEmpty() ? 7.0 : 4.0), plateColor);
    if (!layout.symbol.isEmpty())
        drawSymbol(*painter, layout.symbol, verbatim(content_.symbol), layout.symbol.width(), inkColor);
    if (!layout.lines.isEmpty())
        drawLines(*painter, layout);
    painter->restore();
}

QPixmap MenuBarLabel::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, which would show around the plate.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, pixmap.rect(), mode, state);
    return pixmap;
}

QList<QSize> MenuBarLabel::availableSizes(QIcon::Mode, QIcon::State) {
    // All are square, so a label with text has no symbol at these sizes.
    return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}};
}

} // namespace kelvra
