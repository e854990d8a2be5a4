#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QIcon>
#include <QWidget>

#include <optional>
#include <string>

namespace kelvra {

/// An app's icon, or a symbol for an owner that has no bundle. Hidden from accessibility.
class AppIcon final : public QWidget {
public:
    /// The symbol has the size that goes with the font, as far as it fits.
    explicit AppIcon(int size, Font font = fonts::body);

    void setApp(const std::optional<std::string>& bundlePath, const QString& fallbackSymbol);

    /// The desktop's icon of the bundle's name, or else a tile with its initial. Kept in a cache that is emptied when
    /// it has grown past 64.
    [[nodiscard]] static QIcon icon(const std::string& bundlePath);

private:
    void paintEvent(QPaintEvent* event) override;

    int symbolSide_;
    std::optional<std::string> bundlePath_;
    QString fallbackSymbol_;
};

} // namespace kelvra
