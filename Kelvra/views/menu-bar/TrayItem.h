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

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void askForRoom();

    MenuBarContent content_;
    /// The window that an X11 tray embeds. Other trays have square slots only.
    QPointer<QWidget> slot_;
};

} // namespace kelvra
