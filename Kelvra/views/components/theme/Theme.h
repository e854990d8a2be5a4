#pragma once

#include "platform/Appearance.h"

#include <QColor>
#include <QFont>

namespace kelvra {

/// Dresses the whole application and keeps it in step with the desktop's appearance. Make one, before any widget.
class Theme final {
public:
    explicit Theme(Appearance& appearance);

private:
    Subscription subscription_;
};

[[nodiscard]] bool isDarkTheme();
[[nodiscard]] bool reducesMotion();

enum class ColorRole {
    // Backgrounds.
    window,
    card,
    sidebar,
    menu,
    control,
    // Foregrounds, by falling emphasis; `quaternary` fills tracks and tags.
    primary,
    secondary,
    tertiary,
    quaternary,
    separator,
    onAccent,
    // Tints.
    accent,
    orange,
    teal,
    yellow,
    red,
    green,
};

/// The role's colour in the theme of the moment. Keep roles and ask while painting: a change of theme repaints.
[[nodiscard]] QColor themeColor(ColorRole role, double opacity = 1);

/// A style of type, which converts to a QFont: `fonts::title3.semibold().tabular()`, or `Font{40}.semibold()`.
struct Font {
    enum class Design { proportional, tabularDigits, monospaced };

    /// In logical pixels.
    int size = 13;
    QFont::Weight weight = QFont::Normal;
    Design design = Design::proportional;

    [[nodiscard]] constexpr Font medium() const { return {size, QFont::Medium, design}; }
    [[nodiscard]] constexpr Font semibold() const { return {size, QFont::DemiBold, design}; }
    [[nodiscard]] constexpr Font bold() const { return {size, QFont::Bold, design}; }
    /// With digits of one width, so that a changing number stands still.
    [[nodiscard]] constexpr Font tabular() const { return {size, weight, Design::tabularDigits}; }
    [[nodiscard]] constexpr Font monospaced() const { return {size, weight, Design::monospaced}; }

    [[nodiscard]] constexpr int lineHeight() const { return (size * 5 + 2) / 4; }
    /// The side of a symbol that goes with this type.
    [[nodiscard]] constexpr int symbolSide() const { return (size * 6 + 2) / 5; }

    operator QFont() const;
    auto operator<=>(const Font&) const = default;
};

namespace fonts {
inline constexpr Font largeTitle{26};
inline constexpr Font title2{17};
inline constexpr Font title3{15};
inline constexpr Font headline{13, QFont::DemiBold};
inline constexpr Font body{13};
inline constexpr Font callout{12};
inline constexpr Font subheadline{11};
inline constexpr Font footnote{10};
inline constexpr Font caption{10};
} // namespace fonts

inline constexpr int cardRadius = 14;
inline constexpr int controlRadius = 6;
inline constexpr int controlHeight = 24;
inline constexpr double disabledOpacity = 0.4;

} // namespace kelvra
