#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QPushButton>

namespace kelvra {

/// A button with a plain text, a symbol or both; connect to `clicked`. With `setMenu` it opens a menu, with
/// `setDefault` it answers Return in a dialog, and with `setCheckable` it is a toggle that lights up.
class Button final : public QPushButton {
public:
    enum class Kind { bordered, prominent, destructive, link, borderless };
    enum class SymbolPlace { leading, trailing };

    explicit Button(const QString& text = {}, Kind kind = Kind::bordered, Font font = fonts::body);

    void setKind(Kind kind);
    /// A button without a text needs an accessible name.
    Button* setSymbol(const QString& name, SymbolPlace place = SymbolPlace::leading);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& point) const override { return rect().contains(point); }
    [[nodiscard]] bool hasBezel() const { return kind_ != Kind::link && kind_ != Kind::borderless; }
    [[nodiscard]] ColorRole inkRole() const;
    [[nodiscard]] ColorRole faceRole() const;
    [[nodiscard]] int symbolSide() const;
    [[nodiscard]] int labelWidth() const;

    Kind kind_ = Kind::bordered;
    Font font_;
    QString symbol_;
    SymbolPlace symbolPlace_ = SymbolPlace::leading;
};

/// A borderless button that shows only a symbol.
Button* symbolButton(const char* symbol, const QString& accessibleName, const QString& toolTip);

} // namespace kelvra
