/*
 * Derives the app's activation policy from its open windows and the user's wish for a Dock icon,
 * and does so again on each window event after `start`. Showing the main window forces the regular
 * policy first, then finishes on the queue's next turn.
 */
#include "Kelvra/services/WindowPresenter.h"

#include <algorithm>

namespace kelvra {

WindowPresenter::WindowPresenter(Application& application, Queue& mainQueue, std::function<bool()> showsDockIcon)
    : application_(application), mainQueue_(mainQueue), showsDockIcon_(std::move(showsDockIcon)) {}

void WindowPresenter::start() {
    if (windowEvents_)
        return;
    windowEvents_ = application_.onWindowEvent([this](WindowEvent event, WindowID window) {
        updateActivationPolicy(event == WindowEvent::willClose ? std::optional(window) : std::nullopt);
    });
    updateActivationPolicy();
}

// Without `closing` the id comparison holds for every window, so none is left out. A miniaturized
// window counts as open although it is not visible.
void WindowPresenter::updateActivationPolicy(std::optional<WindowID> closing) {
    const bool hasOpenWindow = std::ranges::any_of(application_.windows(), [&](const WindowInfo& window) {
        return window.id != closing && window.kind == WindowInfo::Kind::titled &&
               (window.isVisible || window.isMiniaturized);
    });
    const auto wanted = hasOpenWindow || showsDockIcon_() ? ActivationPolicy::regular : ActivationPolicy::accessory;
    // Activation happens only when the policy changes, so further window events do not pull the
    // app to the front.
    if (wanted == application_.activationPolicy())
        return;
    application_.setActivationPolicy(wanted);
    if (hasOpenWindow)
        application_.activate();
}

void WindowPresenter::showMainWindow() {
    if (const auto window = mainWindow(); window && window->isMiniaturized)
        application_.deminiaturize(window->id);
    if (openMainWindowAction_)
        openMainWindowAction_();
    application_.setActivationPolicy(ActivationPolicy::regular);
    application_.activate();

    // A window that was only just asked for is there on the next turn.
    mainQueue_.post(lifetime_.guarding([this] {
        if (const auto window = mainWindow())
            application_.makeKeyAndOrderFront(window->id);
        // Takes back the policy forced above if no window came up and the icon is not wanted.
        updateActivationPolicy();
    }));
}

std::optional<WindowInfo> WindowPresenter::mainWindow() const {
    for (const WindowInfo& window : application_.windows())
        if (window.identifier.starts_with(mainWindowIdentifier))
            return window;
    return std::nullopt;
}

} // namespace kelvra
