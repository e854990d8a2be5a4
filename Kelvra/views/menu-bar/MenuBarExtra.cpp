#include "Kelvra/views/menu-bar/MenuBarExtra.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/menu-bar/MenuBarPanel.h"

namespace kelvra {

MenuBarExtra::MenuBarExtra(AppModel& model, std::function<void()> openSettings)
    : model_(model), openSettings_(std::move(openSettings)) {
    for (const auto changed :
         {&Preferences::menuBarDisplayChanged, &Preferences::unitChanged, &Preferences::menuBarSensorIDChanged})
        connect(&model.preferences(), changed, this, [this] { model_.refreshMenuBarContent(); });
    menu_.addAction(localized("Show Panel"), this, [this] { showPanel(); });
}

MenuBarExtra::~MenuBarExtra() {
    delete panel_;
}

QWidget& MenuBarExtra::showPanel() {
    if (panel_ && panel_->isVisible())
        return *panel_;
    delete panel_;
    panel_ = new MenuBarPanel(model_, openSettings_, PanelPlacement::beside(item_ ? item_->geometry() : QRect()));
    panel_->setAttribute(Qt::WA_DeleteOnClose);
    panel_->show();
    return *panel_;
}

void MenuBarExtra::enterTray() {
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
