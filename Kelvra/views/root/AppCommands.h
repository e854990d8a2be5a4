#pragma once

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kelvra {

class AppModel;
class ViewState;

/// Gives windows the app's commands and their shortcuts. What it makes belongs to the window, and must not outlive it.
class AppCommands final {
public:
    AppCommands(AppModel& model, ViewState& viewState, std::function<void()> openSettings)
        : model_(model), viewState_(viewState), openSettings_(std::move(openSettings)) {}

    /// All commands, for the main window.
    [[nodiscard]] QMenu& makeMenu(QWidget& window) const;
    /// Settings, Close and Quit, for a window without a menu.
    void addShortcuts(QWidget& window) const;
    /// For a sheet, which keeps the keys from its window.
    void addQuitShortcut(QWidget& sheet) const { quitCommand(sheet); }

private:
    void addNavigationCommands(QMenu& menu, QWidget& window) const;
    void addUpdateCommand(QMenu& menu) const;
    void addHelpCommands(QMenu& menu, QWidget& window) const;
    QAction* settingsCommand(QWidget& window) const;
    QAction* quitCommand(QWidget& window) const;

    AppModel& model_;
    ViewState& viewState_;
    std::function<void()> openSettings_;
};

} // namespace kelvra
