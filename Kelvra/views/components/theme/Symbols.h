#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QPainter;

// Symbols go by the names in theme/SymbolTable.cmake, such as "thermometer.medium".

namespace kelvra {

[[nodiscard]] bool hasSymbol(const QString& name);

/// A square picture of the symbol in one colour, `side` logical pixels wide. Cached.
[[nodiscard]] QPixmap symbolPixmap(const QString& name, int side, const QColor& color, double devicePixelRatio);

/// Draws the symbol in the middle of the rectangle, on whole device pixels. An empty name draws nothing.
void drawSymbol(QPainter& painter, const QRectF& rect, const QString& name, int side, const QColor& color);

[[nodiscard]] QIcon applicationIcon();

} // namespace kelvra
