#include "platform/desktop/DesktopProcess.h"

#include "platform/common/MainBundle.h"
#include "platform/common/UserFolders.h"
#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/QuitSignals.h"

#include <QApplication>
#include <QFileInfo>

#include <fmt/core.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <thread>

namespace kelvra {

namespace {

/// Finding no session bus, the D-Bus library would start one, wait for it and leave it running.
void forbidLaunchingABus() {
    const bool hasUsualBus = QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !hasUsualBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

/// Reading the font configuration takes a while, and it would otherwise wait for the first text to be laid out.
std::jthread loadFontConfiguration() {
    return std::jthread([] { FcInit(); });
}

} // namespace

int runOnDesktop(int argc, char** argv, const Edition& edition, const std::function<int(DesktopServices&)>& run) try {
    const auto instance = InstanceLock::acquire(userRuntimeFolder(edition.folderName));
    if (!instance) {
        fmt::print(stderr, "{} is running already.\n", edition.title);
        return EXIT_SUCCESS;
    }

    forbidLaunchingABus();
    std::jthread fontConfiguration = loadFontConfiguration();
    const QApplication application(argc, argv);
    fontConfiguration.join();
    DesktopServices desktop(edition, mainBundle());
    const Subscription reopens = instance->onSecondLaunch([&] { desktop.application.reopen(); });
    const Subscription quits = onQuitSignal([&] { desktop.application.terminate(); });
    return run(desktop);
} catch (const std::exception& error) {
    fmt::print(stderr, "{} cannot run: {}\n", edition.title, error.what());
    return EXIT_FAILURE;
}

} // namespace kelvra
