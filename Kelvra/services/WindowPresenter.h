#pragma once

#include "platform/Application.h"
#include "support/Lifetime.h"
#include "support/Queue.h"

#include <optional>
#include <string_view>

namespace kelvra {

/// Keeps the app out of the Dock while none of its real windows is open, and brings the main window forward.
class WindowPresenter final {
public:
    /// The main window is the first whose identifier starts with this.
    static constexpr std::string_view mainWindowIdentifier = "main";

    /// `showsDockIcon` tells whether the user wants the icon even without a window.
    WindowPresenter(Application& application, Queue& mainQueue, std::function<bool()> showsDockIcon);

    /// Follows the windows from now on. Later calls do nothing.
    void start();
    /// `closing` is a window that is still on screen but no longer counts.
    void updateActivationPolicy(std::optional<WindowID> closing = std::nullopt);

    /// The action opens the main window, or brings it back.
    void setOpenMainWindowAction(std::function<void()> action) { openMainWindowAction_ = std::move(action); }
    void showMainWindow();

private:
    [[nodiscard]] std::optional<WindowInfo> mainWindow() const;

    Application& application_;
    Queue& mainQueue_;
    std::function<bool()> showsDockIcon_;
    std::function<void()> openMainWindowAction_;
    Subscription windowEvents_;
    Lifetime lifetime_;
};

} // namespace kelvra
