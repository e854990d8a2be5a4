/*
 * Passes the application's events on to the model. The constructor subscribes to reopening and
 * quitting; the launch step starts the windows, then the model, and last listens for clicked
 * notifications. The subscriptions are kept in observers_, since their callbacks use this object.
 */
#include "Kelvra/model/AppDelegate.h"

#include "Kelvra/model/AppModel.h"

namespace kelvra {

AppDelegate::AppDelegate(AppModel& model) : model_(model) {
    Application& application = model.platform().application;
    observers_.push_back(application.onReopen([this] { reopen(); }));
    observers_.push_back(application.onWillTerminate([this] { model_.shutdown(); }));
}

void AppDelegate::applicationDidFinishLaunching() {
    model_.windows().start();
    model_.start();
    const Platform& platform = model_.platform();
    if (platform.bundle.identifier())
        observers_.push_back(platform.notifications.onResponse([this] { model_.windows().showMainWindow(); }));
}

void AppDelegate::reopen() {
    Application& application = model_.platform().application;
    const bool hasVisibleWindows = std::ranges::any_of(application.windows(), [](const WindowInfo& window) {
        // A minimised window does not count: if it is the only one, the main window is shown
        // instead.
        return window.kind == WindowInfo::Kind::titled && window.isVisible && !window.isMiniaturized;
    });
    if (hasVisibleWindows)
        application.activate();
    else
        model_.windows().showMainWindow();
}

} // namespace kelvra
