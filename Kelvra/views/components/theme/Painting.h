#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QPainter>

namespace kelvra {

/// A painter for a widget's paint event: smooth, in the widget's font, and dimmed while the widget is disabled.
class WidgetPainter final : public QPainter {
public:
    explicit WidgetPainter(QWidget* widget);
};

/// A radius of half the height or more gives a capsule or a circle.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
/// Strokes inside the edge.
void strokeRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width);
/// Every pixel that the rounded outline touches, as the mask of a window. Translucent corners would be black on a
/// desktop without a compositor.
[[nodiscard]] QRegion roundedRegion(const QRect& rect, int radius);

/// A card's background and hairline border.
void drawCard(QPainter& painter, const QRectF& rect);
/// The raised face of a button.
void drawBezel(QPainter& painter, const QRectF& rect, ColorRole fill = ColorRole::control, bool isPressed = false);
/// The round handle of a switch or a slider.
void drawKnob(QPainter& painter, const QRectF& rect);
/// A small arrowhead, pointing right when turned by 0 degrees and down when turned by 90.
void drawChevron(QPainter& painter, QPointF centre, double degrees, const QColor& color, double reach = 3);

/// One line of plain text in the painter's font, centred vertically, and elided if it is too wide.
void drawText(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeft, Qt::TextElideMode elision = Qt::ElideRight);
/// The width in which `drawText` shows the whole text.
[[nodiscard]] int textWidth(const QString& text, const QFont& font);
/// Where `drawText` puts the baseline in a rectangle of that height.
[[nodiscard]] int baselineIn(double height, const QFont& font);

/// The colour that lies the fraction of the way from one to the other.
[[nodiscard]] QColor mixed(const QColor& from, const QColor& to, double fraction);

} // namespace kelvra
