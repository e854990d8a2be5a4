#pragma once

#include "Kelvra/model/AppDelegate.h"
#include "Kelvra/model/AppModel.h"
#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/theme/Theme.h"
#include "Kelvra/views/menu-bar/MenuBarExtra.h"
#include "Kelvra/views/root/AppCommands.h"
#include "Kelvra/views/root/WindowScene.h"

namespace kelvra {

/// The whole app, launched and with its main window open, on whichever platform it is given. Needs the `QApplication`,
/// and its event loop to run.
class KelvraApp final {
public:
    /// The title is the main window's.
    KelvraApp(const Platform& platform, const QString& title);

    [[nodiscard]] AppModel& model() { return model_; }
    [[nodiscard]] MenuBarExtra& menuBarExtra() { return *menuBarExtra_; }

private:
    [[nodiscard]] std::unique_ptr<QWidget> makeSettingsWindow();

    Theme theme_;
    AppModel model_;
    ViewState viewState_;
    AppCommands commands_;
    WindowScene mainWindow_;
    WindowScene settingsWindow_;
    std::unique_ptr<MenuBarExtra> menuBarExtra_;
    AppDelegate delegate_{model_};
};

/// Runs the app until it quits, and returns the exit status.
[[nodiscard]] int runApp(const Platform& platform, const QString& title);

} // namespace kelvra
