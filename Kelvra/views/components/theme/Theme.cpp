/*
 * Holds the theme's colours and fonts and applies them to the application. Each change of
 * appearance goes through `follow`, which stores two flags on the application and then builds a
 * palette from them. `themeColor` reads the same flags on every call, so custom painting and Qt's
 * palette agree. All of this needs a living QApplication.
 */
#include "Kelvra/views/components/theme/Theme.h"

#include "Kelvra/views/components/theme/Style.h"
#include "Kelvra/views/components/theme/Symbols.h"
#include "Kelvra/views/components/theme/TabularDigits.h"

#include <QApplication>
#include <QIcon>
#include <QThreadPool>
#include <QToolTip>

#include <map>

namespace kelvra {
namespace {

// Kept on the application, like its palette and style, so that any widget can ask while it paints.
constexpr const char* darkProperty = "isDarkTheme";
constexpr const char* motionProperty = "reducesMotion";

// Written as alpha, red, green, blue. 0x17000000 is black at 23 of 255, about 9 percent, so such a
// shade tints whatever lies beneath it.
struct Shades {
    QRgb light;
    QRgb dark;
};

Shades shades(ColorRole role) {
    switch (role) {
    case ColorRole::window: return {0xffffffff, 0xff1e1e20};
    case ColorRole::card: return {0xfff5f5f7, 0xff2a2a2d};
    case ColorRole::sidebar: return {0xffececee, 0xff262629};
    case ColorRole::menu: return {0xfff9f9fa, 0xff2f2f32};
    case ColorRole::control: return {0xffffffff, 0xff56565a};
    case ColorRole::primary: return {0xff1d1d1f, 0xfff2f2f4};
    case ColorRole::secondary: return {0xff6e6e73, 0xffa0a0a6};
    case ColorRole::tertiary: return {0xff8e8e93, 0xff7c7c82};
    case ColorRole::quaternary: return {0x17000000, 0x1affffff};
    case ColorRole::separator: return {0x1c000000, 0x1fffffff};
    case ColorRole::onAccent: return {0xffffffff, 0xffffffff};
    case ColorRole::accent: return {0xff007aff, 0xff0a84ff};
    case ColorRole::orange: return {0xffd97400, 0xffff9f0a};
    case ColorRole::teal: return {0xff1f93a8, 0xff40c8e0};
    case ColorRole::yellow: return {0xffd9a400, 0xffffd60a};
    case ColorRole::red: return {0xffe0352b, 0xffff453a};
    case ColorRole::green: return {0xff248a3d, 0xff30d158};
    }
    return {};
}

QPalette themePalette() {
    QPalette palette(themeColor(ColorRole::control), themeColor(ColorRole::window));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, themeColor(ColorRole::primary));
        // Setting a role without a group covers all groups, so the disabled shade has to come
        // second or it would be overwritten.
        palette.setColor(QPalette::Disabled, role, themeColor(ColorRole::primary, disabledOpacity));
    }
    palette.setColor(QPalette::Base, themeColor(ColorRole::window));
    palette.setColor(QPalette::AlternateBase, themeColor(ColorRole::card));
    palette.setColor(QPalette::ToolTipBase, themeColor(ColorRole::menu));
    palette.setColor(QPalette::PlaceholderText, themeColor(ColorRole::tertiary));
    palette.setColor(QPalette::Highlight, themeColor(ColorRole::accent));
    palette.setColor(QPalette::HighlightedText, themeColor(ColorRole::onAccent));
    palette.setColor(QPalette::Link, themeColor(ColorRole::accent));
    return palette;
}

void follow(const Appearance& appearance) {
    // The flags come first, because `themePalette` asks `themeColor`, which reads them. In the
    // other order the palette would lag one change behind.
    qApp->setProperty(darkProperty, appearance.isDark());
    qApp->setProperty(motionProperty, appearance.reducesMotion());
    const QPalette palette = themePalette();
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, which the application's does not replace.
    QToolTip::setPalette(palette);
}

QFont makeFont(Font style) {
    QFont font(style.design == Font::Design::monospaced ? "monospace" : "Inter");
    font.setPixelSize(style.size);
    font.setWeight(style.weight);
    // Full hinting would spoil the spacing, and make a text's width depend on the screen.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    // Inter is spaced for small sizes; large figures look loose unless they move closer.
    if (style.size >= 30)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.03 * style.size);
    // Comes last because only the family is exchanged; size, weight and spacing carry over. A size
    // of 40, for example, keeps its spacing of -1.2 pixels.
    return style.design == Font::Design::tabularDigits ? withTabularDigits(font) : font;
}

} // namespace

// The callback holds a reference, so the appearance must outlive the subscription.
Theme::Theme(Appearance& appearance) : subscription_(appearance.onChange([&appearance] { follow(appearance); })) {
    // The application takes ownership of the style.
    QApplication::setStyle(new Style);
    QApplication::setFont(fonts::body);
    QApplication::setWindowIcon(applicationIcon());
    QToolTip::setFont(fonts::subheadline);
    // Applies the present appearance at once, as the subscription is there for later changes.
    follow(appearance);
    // Qt shares even a small shape out among the pool's threads, and waking them costs more than painting it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

bool isDarkTheme() {
    // Before the property is set, an invalid variant reads as false, which means light.
    return qApp->property(darkProperty).toBool();
}

bool reducesMotion() {
    return qApp->property(motionProperty).toBool();
}

QColor themeColor(ColorRole role, double opacity) {
    QColor color = QColor::fromRgba(isDarkTheme() ? shades(role).dark : shades(role).light);
    // Multiplies the role's own alpha instead of replacing it, so a translucent role at 0.5
    // becomes half as strong as usual. Values outside 0 to 1 are clamped.
    color.setAlphaF(color.alphaF() * static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

Font::operator QFont() const {
    // Each combination of size, weight and design is built once. Fonts carry no colour, so the
    // entries outlast a change of theme.
    static std::map<Font, QFont> made;
    auto found = made.find(*this);
    if (found == made.end())
        found = made.emplace(*this, makeFont(*this)).first;
    return found->second;
}

} // namespace kelvra
