#pragma once

#include "Kelvra/model/MenuBarContent.h"

#include <QIconEngine>

namespace kelvra {

/// The menu-bar content as an icon that is drawn for whichever slot it is put in. A tray's colour cannot be known and
/// need not follow the theme, so it brings its own backdrop.
class MenuBarLabel final : public QIconEngine {
public:
    explicit MenuBarLabel(MenuBarContent content) : content_(std::move(content)) {}

    void paint(QPainter* painter, const QRect& slot, QIcon::Mode mode, QIcon::State state) override;
    [[nodiscard]] QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    /// For the trays that are sent pictures to choose from.
    [[nodiscard]] QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    [[nodiscard]] QIconEngine* clone() const override { return new MenuBarLabel(content_); }

private:
    MenuBarContent content_;
};

} // namespace kelvra
