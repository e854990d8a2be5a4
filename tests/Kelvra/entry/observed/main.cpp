// The simulated app, which also writes its menu-bar text and display revision to ~/revision when that text changes.

#include "Kelvra/KelvraApp.h"
#include "Kelvra/entry/SimulatedMachine.h"
#include "platform/common/UserFolders.h"
#include "platform/desktop/DesktopProcess.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace kelvra;
    return runOnDesktop(argc, argv, SimulatedMachine::edition, [](DesktopServices& desktop) {
        SimulatedMachine machine(desktop);
        KelvraApp app(desktop.platformFor(machine.services()), SimulatedMachine::edition.title);
        const AppModel& model = app.model();
        QObject::connect(&model, &AppModel::menuBarContentChanged, [&model] {
            writeAtomically(homeFolder() / "revision",
                            model.menuBarContent().text.value_or("") + ' ' + std::to_string(model.displayRevision()));
        });
        return QApplication::exec();
    });
}
