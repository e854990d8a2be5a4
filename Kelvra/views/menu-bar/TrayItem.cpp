/*
 * Shows the menu-bar content as a tray icon and asks for a wide slot where the tray embeds a
 * window. Each new content and each resize of that window leads to askForRoom, which works out the
 * width anew.
 */
#include "Kelvra/views/menu-bar/TrayItem.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/menu-bar/LabelLayout.h"
#include "Kelvra/views/menu-bar/MenuBarLabel.h"

#include <QApplication>
#include <QWidget>

namespace kelvra {
namespace {

constexpr int lowestSlot = 14;

/// Qt offers no way to ask for a wide slot. Should it ever rename its window, the slot merely stays square.
QWidget* embeddedWindow() {
    for (QWidget* const window : QApplication::topLevelWidgets())
        if (window->inherits("QSystemTrayIconSys"))
            return window;
    return nullptr;
}

} // namespace

// setContent asks for room before show; the request after show catches a window that exists only
// once the icon is shown.
TrayItem::TrayItem(const MenuBarContent& content, QMenu& menu) {
    setContextMenu(&menu);
    setContent(content);
    show();
    askForRoom();
}

void TrayItem::setContent(const MenuBarContent& content) {
    content_ = content;
    const QString text = verbatim(content.text.value_or(""));
    setIcon(QIcon(new MenuBarLabel(content)));
    setToolTip(text.isEmpty() ? QApplication::applicationDisplayName() : text);
    askForRoom();
}

bool TrayItem::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize)
        askForRoom();
    return false;
}

// A destroyed window clears slot_, so the next call looks the window up again and installs the
// filter anew.
void TrayItem::askForRoom() {
    if (!slot_) {
        slot_ = embeddedWindow();
        if (!slot_)
            return;
        slot_->installEventFilter(this);
    }
    // The width follows from the slot's height, hence the request on each resize.
    slot_->setMinimumSize(LabelLayout::idealWidth(content_, slot_->height()), lowestSlot);
}

} // namespace kelvra
