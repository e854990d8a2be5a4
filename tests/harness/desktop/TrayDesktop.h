#pragma once

#include "tests/harness/desktop/VirtualDisplay.h"

#include <QImage>

#include <cstdint>

namespace kelvra {

/// A virtual display with a window manager, a tray when asked, and xdotool for a user. Throws when one of them does not
/// come up.
class TrayDesktop final {
public:
    struct Window {
        std::uint32_t id = 0;
        /// On the screen.
        QRect frame;
    };

    TrayDesktop();

    /// Along the bottom edge, on the right. It replaces the tray that was there.
    void startTray();

    /// The visible window whose title matches the pattern, among those that the window manager frames or that pop up.
    [[nodiscard]] static std::optional<Window> window(const std::string& title);
    /// The window that the tray holds for a program of that name.
    [[nodiscard]] static std::optional<Window> trayItem(const std::string& program);
    /// What the screen shows in its place.
    [[nodiscard]] static QImage picture(const Window& window);

    static void click(QPoint position);
    /// Such as "Escape" or "alt+F4".
    static void press(const std::string& keys);
    static void minimize(const Window& window);
    /// Restores it if need be, and returns once it has the keyboard.
    static void activate(const Window& window);

private:
    VirtualDisplay display_;
    ChildProcess windowManager_;
    std::optional<ChildProcess> tray_;
};

} // namespace kelvra
