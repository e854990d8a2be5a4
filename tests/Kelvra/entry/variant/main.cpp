// The simulated app, but for what a test cannot bring about from outside: it sleeps when logind says so, it closes its
// window and changes its insights and preferences at launch, and it leaves a line in ~/events for each thing that
// happens to it.

#include "Kelvra/KelvraApp.h"
#include "Kelvra/entry/SimulatedMachine.h"
#include "platform/common/UserFolders.h"
#include "platform/desktop/DesktopProcess.h"
#include "platform/desktop/Logind.h"

#include <QApplication>

#include <fstream>

namespace kelvra {
namespace {

void record(const char* event) {
    std::ofstream(homeFolder() / "events", std::ios::app) << event << '\n';
}

int run(DesktopServices& desktop) {
    SimulatedMachine machine(desktop);
    Logind logind(QDBusConnection::systemBus(), desktop.logger("logind"));
    const MachineServices usual = machine.services();
    KelvraApp app(desktop.platformFor({usual.applicationSupportFolder, usual.hardware, usual.powerSupply, logind,
                                       usual.connector, usual.serviceManager, usual.scripts, usual.restarter}),
                  SimulatedMachine::edition.title);

    QApplication::closeAllWindows();
    app.model().clearHotMoments();
    app.model().preferences().setAlertThreshold(77);
    desktop.defaults.synchronize();
    app.model().windows().setOpenMainWindowAction([] { record("opened"); });
    const Subscription terminations = desktop.application.onWillTerminate([] { record("terminated"); });
    record("launched");
    return QApplication::exec();
}

} // namespace
} // namespace kelvra

int main(int argc, char** argv) {
    return kelvra::runOnDesktop(argc, argv, kelvra::SimulatedMachine::edition, kelvra::run);
}
