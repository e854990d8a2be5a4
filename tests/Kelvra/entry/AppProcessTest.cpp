/*
 * Prepares the simulated Mac through its command line tool, starts the app as a child process and
 * reads the fans back from the simulation. The settings file has to be written before launch for
 * the app to start with it.
 */
#include "tests/Kelvra/entry/AppProcessTest.h"

#include "KelvraCore/control/CoolingSettings.h"
#include "support/json/JSON.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/helper/ManualFans.h"

namespace kelvra {

AppProcessTest::AppProcessTest() {
    set("helper=enabled");
    set("cpu=70");
}

AppProcessTest::~AppProcessTest() {
    // A test that has already quit or reset the app leaves nothing to check here.
    if (app) {
        EXPECT_EQ(quit(SIGTERM), 0);
    }
}

void AppProcessTest::set(const std::string& assignment) {
    ASSERT_EQ(ChildProcess::run({buildFolder() / "kelvra-sim", "set", assignment}).status, 0) << assignment;
}

void AppProcessTest::chooseCurveMode() const {
    writeCreatingFolders(defaultsFile,
                         jsonText({{"cooling", {{"data", CoolingSettings{.mode = CoolingMode::curve}.toJSON()}}}}));
}

void AppProcessTest::launch(const Path& bundle) {
    app.emplace(std::vector<std::string>{bundle / "Kelvra"});
}

int AppProcessTest::quit(int signal) {
    app->sendSignal(signal);
    // -1 stands for an app that still runs when the wait is over, so that a hang fails a
    // comparison with 0.
    const int status = eventually([&] { return !app->isRunning(); }) ? app->wait().status : -1;
    app.reset();
    return status;
}

bool AppProcessTest::areFansManual() const {
    // True for an empty list of fans as well.
    return std::ranges::all_of(mac.status().fans, &SimulatedFan::isManual);
}

bool AppProcessTest::areFansAutomatic() const {
    return manualFans(mac) == 0;
}

} // namespace kelvra
