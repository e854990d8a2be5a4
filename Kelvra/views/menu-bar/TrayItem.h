#pragma once

#include "Kelvra/model/MenuBarContent.h"

#include <QPointer>
#include <QSystemTrayIcon>

class QMenu;

namespace kelvra {

/// The menu-bar content in the desktop's tray. Make it only once there is a tray; it survives the tray's restart.
class TrayItem final : public QSystemTrayIcon {
public:
    TrayItem(const MenuBarContent& content, QMenu& menu);

    void setContent(const MenuBarContent& content);
    /// Asks for a slot that is wide enough for the symbol and the text. A restarted tray has to be asked again.
    void askForRoom();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    MenuBarContent content_;
    /// The window that an X11 tray embeds. Other trays have square slots only.
    QPointer<QWidget> slot_;
};

} // namespace kelvra
