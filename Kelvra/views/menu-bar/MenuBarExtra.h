#pragma once

#include "Kelvra/views/menu-bar/TrayItem.h"
#include "Kelvra/views/menu-bar/TrayWatcher.h"

#include <QMenu>

#include <optional>

namespace kelvra {

class AppModel;

/// The app's place in the menu bar: an item in the desktop's tray, from when there is one, and the panel that it opens.
class MenuBarExtra final : public QObject {
public:
    MenuBarExtra(AppModel& model, std::function<void()> openSettings);
    ~MenuBarExtra() override;

    /// Opens the panel unless it is open. It is destroyed when it closes.
    QWidget& showPanel();

private:
    void enterTray();

    AppModel& model_;
    std::function<void()> openSettings_;
    /// Some trays answer every click with this menu.
    QMenu menu_;
    std::optional<TrayItem> item_;
    QPointer<QWidget> panel_;
    TrayWatcher tray_{[this] { enterTray(); }};
};

} // namespace kelvra
