/*
 * Paints an app's icon, or a symbol where there is no bundle path. The icon is looked up while
 * painting, through a cache that all instances share, so `setApp` only stores what to show and
 * asks for a repaint.
 */
#include "Kelvra/views/components/AppIcon.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <map>

namespace kelvra {
namespace {

constexpr std::size_t cacheLimit = 64;

// The initializer runs on first use only, so the cleanup is registered once.
std::map<std::string, QIcon>& cache() {
    static std::map<std::string, QIcon> icons = [] {
        // A pixmap must not outlive the application.
        qAddPostRoutine([] { cache().clear(); });
        return std::map<std::string, QIcon>();
    }();
    return icons;
}

QIcon initialTile(const QString& name) {
    QPixmap tile(80, 80);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // The hue comes from the name's checksum, so an app keeps its color: 1000 % 360 gives 280.
    fillRounded(painter, tile.rect() - (QMargins() + 4), 18, QColor::fromHsv(qChecksum(name.toUtf8()) % 360, 140, 190));
    painter.setFont(Font{44}.semibold());
    // A character outside the basic plane takes two UTF-16 units, and cutting it after one would
    // leave half a character. An empty name gives an empty initial.
    const QString initial = name.left(!name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1).toUpper();
    drawText(painter, tile.rect(), initial, Qt::white, Qt::AlignHCenter);
    // The painter has to let go of the tile before the icon is made from it; its destructor would
    // run only after that.
    painter.end();
    return tile;
}

} // namespace

AppIcon::AppIcon(int size, Font font) : symbolSide_(std::min(size, font.symbolSide())) {
    hiddenFromAccessibility(this)->setFixedSize(size, size);
}

void AppIcon::setApp(const std::optional<std::string>& bundlePath, const QString& fallbackSymbol) {
    if (bundlePath == bundlePath_ && fallbackSymbol == fallbackSymbol_)
        return;
    bundlePath_ = bundlePath;
    fallbackSymbol_ = fallbackSymbol;
    update();
}

QIcon AppIcon::icon(const std::string& bundlePath) {
    if (const auto found = cache().find(bundlePath); found != cache().end())
        return found->second;
    // Checked before adding, so the cache can hold 65 icons until the next miss empties it.
    if (cache().size() > cacheLimit)
        cache().clear();
    // "Foo Bar.app" is looked up in the theme as "foo-bar". Only the last suffix is cut, so "Foo
    // 2.5.app" keeps its "2.5".
    const QString name = QFileInfo(verbatim(bundlePath)).completeBaseName();
    const QIcon themed = QIcon::fromTheme(name.toLower().replace(' ', '-'));
    return cache()[bundlePath] = themed.isNull() ? initialTile(name) : themed;
}

void AppIcon::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    if (bundlePath_)
        icon(*bundlePath_).paint(&painter, rect());
    else
        drawSymbol(painter, rect(), fallbackSymbol_, symbolSide_, themeColor(ColorRole::secondary));
}

} // namespace kelvra
