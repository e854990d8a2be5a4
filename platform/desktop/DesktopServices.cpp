#include "platform/desktop/DesktopServices.h"

#include "platform/common/UserFolders.h"

#include <QCoreApplication>

#include <fmt/core.h>

namespace kelvra {

DesktopServices::DesktopServices(const Edition& edition)
    : appearance(QDBusConnection::sessionBus()),
      defaults(userConfigFolder() / edition.folderName / "defaults.json", clock, mainQueue, logger("defaults")),
      loginItem(userConfigFolder() / "autostart" / fmt::format("{}.desktop", edition.folderName), edition.title,
                QCoreApplication::applicationFilePath().toStdString()),
      notifications(QDBusConnection::sessionBus(), edition.title),
      workspace(QDBusConnection::sessionBus(), logger("workspace")),
      savesAtQuit_(application.onWillTerminate([this] { defaults.synchronize(); })) {}

} // namespace kelvra
