#pragma once

#include "platform/Logger.h"
#include "platform/Workspace.h"
#include "platform/desktop/BusObject.h"

namespace kelvra {

/// Opens things with `xdg-open`, and reveals files through the file manager's D-Bus service where there is one.
class DesktopWorkspace final : public Workspace {
public:
    DesktopWorkspace(const QDBusConnection& sessionBus, Logger logger);

    void openURL(const std::string& url) override;
    void openFolder(const Path& folder) override;
    void reveal(const Path& file) override;
    void openSystemMonitor() override;

private:
    void launch(const QString& program, const QStringList& arguments) const;

    const Logger logger_;
    BusObject fileManager_;
};

} // namespace kelvra
