/*
 * Keeps the tray item and its panel in step with the model. Changed preferences make the model
 * refresh its menu-bar content, and the model's own signal then carries the new content to the
 * item. The item is created when the tray watcher calls back, while the panel can be shown without
 * one.
 */
#include "Kelvra/views/menu-bar/MenuBarExtra.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/menu-bar/MenuBarPanel.h"
#include "platform/LogSubsystem.h"
#include "platform/Logger.h"

namespace kelvra {

MenuBarExtra::MenuBarExtra(AppModel& model, std::function<void()> openSettings)
    : model_(model), openSettings_(std::move(openSettings)) {
    for (const auto changed :
         {&Preferences::menuBarDisplayChanged, &Preferences::unitChanged, &Preferences::menuBarSensorIDChanged})
        connect(&model.preferences(), changed, this, [this] { model_.refreshMenuBarContent(); });
    menu_.addAction(localized("Show Panel"), this, [this] { showPanel(); });
    if (!tray_.hasSeenTray())
        Logger(model.platform().log, logSubsystem, "menu-bar")
            .notice("There is no tray to show the menu-bar item in: no status notifier watcher on the session bus and "
                    "no X11 system tray. The item appears when a tray starts; until then, launching Kelvra again "
                    "opens its window.");
}

MenuBarExtra::~MenuBarExtra() {
    // The panel has no parent widget to delete it. The guarded pointer is null if it is already
    // gone.
    delete panel_;
}

QWidget& MenuBarExtra::showPanel() {
    if (panel_ && panel_->isVisible())
        return *panel_;
    // A closed panel may still await its deferred deletion, so it is removed before its successor
    // is made.
    delete panel_;
    panel_ = new MenuBarPanel(model_, openSettings_, PanelPlacement::beside(item_ ? item_->geometry() : QRect()));
    panel_->setAttribute(Qt::WA_DeleteOnClose);
    panel_->show();
    return *panel_;
}

void MenuBarExtra::enterTray() {
    // The watcher can call again once the item exists; the item is then kept, and its connections
    // are not made twice.
    if (item_) {
        item_->askForRoom();
        return;
    }
    TrayItem& item = item_.emplace(model_.menuBarContent(), menu_);
    connect(&model_, &AppModel::menuBarContentChanged, &item,
            [this, &item] { item.setContent(model_.menuBarContent()); });
    connect(&item, &TrayItem::activated, this, [this](TrayItem::ActivationReason reason) {
        if (reason == TrayItem::Trigger || reason == TrayItem::DoubleClick)
            showPanel();
    });
}

} // namespace kelvra
