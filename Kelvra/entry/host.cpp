/*
 * Starts the app on a real Linux machine. It builds the sysfs, logind, systemd and socket services
 * in the callback of runOnDesktop, gathers them in one MachineServices and runs the app on the
 * platform made from it. The services are locals of that callback, so they last until runApp has
 * returned and its app is gone.
 */
#include "Kelvra/KelvraApp.h"
#include "platform/common/UserFolders.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "platform/desktop/DesktopProcess.h"
#include "platform/desktop/Logind.h"
#include "platform/linux/LinuxHardware.h"
#include "platform/linux/ResetScriptRunner.h"
#include "platform/linux/SysfsPowerSupply.h"
#include "platform/linux/SystemdServiceManager.h"

int main(int argc, char** argv) {
    using namespace kelvra;
    static constexpr Edition edition{.title = "Kelvra", .folderName = "Kelvra"};
    return runOnDesktop(argc, argv, edition, [](DesktopServices& desktop) {
        const Path root = "/";
        LinuxHardware hardware(root, desktop.clock);
        SysfsPowerSupply powerSupply(root, desktop.clock, openDeviceEvents(), desktop.mainQueue);
        Logind logind(QDBusConnection::systemBus(), desktop.logger("logind"));
        // With the root at / this is /run.
        SocketConnector connector(root / "run");
        const ExecutableIdentity identity;
        SystemdServiceManager serviceManager(root, desktop.bundle.path, identity, desktop.clock, desktop.mainQueue);
        ResetScriptRunner scripts(serviceManager);

        // Logind serves twice, for sleep and for restarts. The user's data folder is taken as it
        // is, while the simulated machine adds a folder of its own.
        const MachineServices machine{.applicationSupportFolder = userDataFolder(),
                                      .hardware = hardware.interfaces(),
                                      .powerSupply = powerSupply,
                                      .sleep = logind,
                                      .connector = connector,
                                      .serviceManager = serviceManager,
                                      .scripts = scripts,
                                      .restarter = logind};
        return runApp(desktop.platformFor(machine), edition.title);
    });
}
