#pragma once

#include "platform/Platform.h"
#include "platform/simulated/SimulatedPower.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/MemoryDefaults.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/ScriptedProcessTable.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/harness/app/FakeAppearance.h"
#include "tests/harness/app/FakeApplication.h"
#include "tests/harness/app/FakeDialogs.h"
#include "tests/harness/app/FakeLoginItem.h"
#include "tests/harness/app/FakeNotificationCenter.h"
#include "tests/harness/app/FakeRestarter.h"
#include "tests/harness/app/FakeUpdater.h"
#include "tests/harness/app/FakeWorkspace.h"
#include "tests/harness/app/ScriptedDevices.h"
#include "tests/harness/helper/InMemoryHelper.h"

namespace kelvra {

/// A whole system for the app, on the test's thread and a manual clock: a simulated Mac in memory with the real helper
/// on it, a home folder of its own, and stand-ins for the desktop. All of it is open to the test.
class TestPlatform {
public:
    /// Services of the test's own, used in place of the ones here. They must outlive the app.
    struct Replacements {
        Application* application = nullptr;
        PowerSupply* powerSupply = nullptr;
        SleepWatcher* sleep = nullptr;
        Defaults* defaults = nullptr;
    };

    ManualClock clock;
    const std::unique_ptr<WorkerQueue> mainQueue = clock.makeQueue("main");
    RecordingLog log{clock};
    const TemporaryFolder home;

    /// Heat it, unplug it or put it to sleep with `mac.set("cpu=96")` and the like.
    SimulatedMac mac;
    SimulatedPower power{mac, *mainQueue};
    ScriptedDevices devices{mac.hardware()};
    ScriptedProcessTable processes;
    InMemoryHelper helper{mac, clock, log};

    FakeApplication application;
    FakeAppearance appearance;
    MemoryDefaults defaults;
    FakeDialogs dialogs;
    FakeLoginItem loginItem;
    FakeNotificationCenter notifications{*mainQueue};
    FakeRestarter restarter;
    FakeUpdater::State updater;
    FakeWorkspace workspace;

    // The app takes these three over when it is made. The bundle is version 1.2.3, build 42, and names an update feed.
    Bundle bundle;
    UserAccount user;
    Replacements replacements;

    explicit TestPlatform(SimulatedModel model = SimulatedModel::laptop);

    [[nodiscard]] Platform platform();

    /// Has a process with this executable use so much of one core from now on, starting it if need be.
    void keepBusy(const std::string& executable, double cpuPercent);

private:
    void runBusyProcesses();

    std::map<std::int32_t, double> cpuPercentByPID_;
    Instant busyProcessesRanUntil_;
};

} // namespace kelvra
