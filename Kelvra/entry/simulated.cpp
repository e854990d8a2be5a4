/*
 * Starts the app on a simulated Mac, which is a local of the callback and so outlasts the app that
 * uses it.
 */
#include "Kelvra/KelvraApp.h"
#include "Kelvra/entry/SimulatedMachine.h"
#include "platform/desktop/DesktopProcess.h"

int main(int argc, char** argv) {
    using namespace kelvra;
    return runOnDesktop(argc, argv, SimulatedMachine::edition, [](DesktopServices& desktop) {
        SimulatedMachine machine(desktop);
        return runApp(desktop.platformFor(machine.services()), SimulatedMachine::edition.title);
    });
}
