/*
 * Turns SVG resources into pictures of one colour and paints them sharply at any screen scale.
 * `drawSymbol` takes the ratio from the painter's device and gets its picture from `symbolPixmap`,
 * which renders only what the shared pixmap cache lacks.
 */
#include "Kelvra/views/components/theme/Symbols.h"

#include "support/Numbers.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

namespace kelvra {
namespace {

QString symbolPath(const QString& name) {
    return ":/symbols/" + name;
}

QImage rendered(const QString& path, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(path).render(&painter);
    painter.end();
    return image;
}

} // namespace

bool hasSymbol(const QString& name) {
    return !name.isEmpty() && QFile::exists(symbolPath(name));
}

QPixmap symbolPixmap(const QString& name, int side, const QColor& color, double devicePixelRatio) {
    // Everything that affects the pixels belongs in the key, including the colour's alpha;
    // otherwise one variant would be served for another.
    const QString key = QString("symbol %1 %2 %3 %4").arg(name).arg(side).arg(color.rgba()).arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    QImage image = rendered(symbolPath(name), roundedToInt(side * devicePixelRatio));
    QPainter painter(&image);
    // Keeps the symbol's coverage and replaces its colour, so the colours within the SVG do not
    // matter.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void drawSymbol(QPainter& painter, const QRectF& rect, const QString& name, int side, const QColor& color) {
    if (name.isEmpty())
        return;
    const double ratio = painter.device()->devicePixelRatio();
    // Rounds in device pixels, then converts back. With centre 20, side 13 and ratio 1.5, the
    // corner 13.5 becomes 20.25, then 20, and is drawn at 13.33.
    const QPointF corner = (rect.center() - QPointF(side, side) / 2) * ratio;
    painter.drawPixmap(QPointF(std::floor(corner.x()), std::floor(corner.y())) / ratio,
                       symbolPixmap(name, side, color, ratio));
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int pixels : {16, 32, 64, 128})
        icon.addPixmap(QPixmap::fromImage(rendered(":/Kelvra.svg", pixels)));
    return icon;
}

} // namespace kelvra
