/*
 * Draws rounded shapes, cards, control faces, chevrons and text with a given painter. Fills and
 * outlines go through drawRounded, which restores the painter's state, while drawText leaves its
 * colour set as the pen. Cards, bezels and knobs look up their theme colours at each call. Text
 * stands on the line that baselineIn gives.
 */
#include "Kelvra/views/components/theme/Painting.h"

#include "support/Numbers.h"

#include <QWidget>

#include <array>
#include <cmath>

namespace kelvra {
namespace {

void drawRounded(QPainter& painter, const QRectF& rect, double radius, const QPen& pen, const QBrush& brush) {
    // A radius over half the shorter side is cut to it, so passing the full height, as drawKnob
    // does, gives round ends.
    const double fitting = std::min({radius, rect.width() / 2, rect.height() / 2});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, fitting, fitting);
    painter.restore();
}

} // namespace

WidgetPainter::WidgetPainter(QWidget* widget) : QPainter(widget) {
    setRenderHints(Antialiasing | SmoothPixmapTransform);
    // A later setOpacity replaces this dimming rather than adding to it.
    if (!widget->isEnabled())
        setOpacity(disabledOpacity);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
    drawRounded(painter, rect, radius, Qt::NoPen, color);
}

void strokeRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width) {
    // A pen is centred on its path, so the path moves in by half the width to keep the line inside
    // the rectangle. Width 2 and radius 8 give a path 1 further in with radius 7.
    const double inset = width / 2;
    drawRounded(painter, rect.adjusted(inset, inset, -inset, -inset), radius - inset, QPen(color, width), Qt::NoBrush);
}

// Joins rectangles that go from tall and narrow to low and wide. With radius 8 the top lines lose
// 4, 2, 1 and 1 pixels at either side, then none. Rounding up keeps the pixels that the curve only
// partly covers.
QRegion roundedRegion(const QRect& rect, int radius) {
    QRegion region;
    for (int fromTop = 0; fromTop < radius; ++fromTop) {
        const int rise = radius - fromTop - 1;
        const int fromSide = radius - roundedToInt(std::ceil(std::sqrt(radius * radius - rise * rise)));
        region += rect.adjusted(fromSide, fromTop, -fromSide, -fromTop);
    }
    return region;
}

void drawCard(QPainter& painter, const QRectF& rect) {
    fillRounded(painter, rect, cardRadius, themeColor(ColorRole::card));
    // The line is one device pixel wide: 0.5 at a ratio of 2.
    strokeRounded(painter, rect, cardRadius, themeColor(ColorRole::separator, 0.6),
                  1 / painter.device()->devicePixelRatio());
}

void drawBezel(QPainter& painter, const QRectF& rect, ColorRole fill, bool isPressed) {
    const QColor face = mixed(themeColor(fill), themeColor(ColorRole::primary), isPressed ? 0.12 : 0);
    const bool isOutlined = fill == ColorRole::control && !isDarkTheme();
    // The face then covers all but a ring of 1. It is inset without the outline too, so its size
    // stays the same.
    if (isOutlined)
        fillRounded(painter, rect, controlRadius + 1, QColor(0, 0, 0, 36));
    fillRounded(painter, rect.adjusted(1, 1, -1, -1), controlRadius, face);
}

void drawKnob(QPainter& painter, const QRectF& rect) {
    // The shadow reaches 1 past the sides and 1.5 below the rectangle, so the caller must leave
    // that room around it.
    fillRounded(painter, rect.adjusted(-1, -0.5, 1, 1.5), rect.height(), QColor(0, 0, 0, 18));
    fillRounded(painter, rect.adjusted(-0.5, -0.5, 0.5, 0.75), rect.height(), QColor(0, 0, 0, 34));
    fillRounded(painter, rect, rect.height(), themeColor(isDarkTheme() ? ColorRole::primary : ColorRole::control));
}

void drawChevron(QPainter& painter, QPointF centre, double degrees, const QColor& color, double reach) {
    // Points right at 0 degrees and turns clockwise, so 90 points down.
    const std::array<QPointF, 3> points{{{-reach / 2, -reach}, {reach / 2, 0}, {-reach / 2, reach}}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.rotate(degrees);
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points.data(), points.size());
    painter.restore();
}

void drawText(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color, Qt::Alignment alignment,
              Qt::TextElideMode elision) {
    const QFontMetricsF metrics(painter.font());
    QString shown = text;
    double room = rect.width() - metrics.horizontalAdvance(shown);
    // The shortened text is measured again, since the alignment needs the room that it really
    // leaves.
    if (room < 0) {
        shown = metrics.elidedText(text, elision, rect.width());
        room = rect.width() - metrics.horizontalAdvance(shown);
    }
    const double indent = alignment & Qt::AlignRight ? room : alignment & Qt::AlignHCenter ? room / 2 : 0;
    painter.setPen(color);
    painter.drawText(QPointF(rect.left() + indent, std::round(rect.top()) + baselineIn(rect.height(), painter.font())),
                     shown);
}

int textWidth(const QString& text, const QFont& font) {
    // Rounded up, so that a rectangle of this width does not cut the text short.
    return roundedToInt(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

int baselineIn(double height, const QFont& font) {
    // Capitals and digits are what looks centred, not the font's whole box.
    constexpr double capitalHeight = 0.72;
    // Height 24 and a font of 13 pixels give (24 + 9.36) / 2 = 16.68, so 17. The font needs a size
    // in pixels: pixelSize() is -1 for one set in points.
    return roundedToInt((height + capitalHeight * font.pixelSize()) / 2);
}

QColor mixed(const QColor& from, const QColor& to, double fraction) {
    // A fraction outside 0 to 1 gives the nearer end. Opacity is mixed along with the colour.
    const auto part = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    return QColor::fromRgbF(std::lerp(from.redF(), to.redF(), part), std::lerp(from.greenF(), to.greenF(), part),
                            std::lerp(from.blueF(), to.blueF(), part), std::lerp(from.alphaF(), to.alphaF(), part));
}

} // namespace kelvra
