#pragma once

#include "platform/common/ChildProcess.h"
#include "platform/common/SystemClock.h"
#include "platform/common/UserFolders.h"
#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/helper/DetachedHelper.h"

#include <gmock/gmock.h>

namespace kelvra {

/// The app and its helper as real processes, on a simulated laptop in the test's home whose helper is enabled.
struct AppProcessTest : testing::Test {
    AppProcessTest();
    /// Quits an app that still runs, and fails the test unless that goes well.
    ~AppProcessTest() override;

    /// Runs `kelvra-sim set`.
    static void set(const std::string& assignment);
    void chooseCurveMode() const;
    void launch(const Path& bundle = DetachedHelper::bundle());
    /// Returns the exit status.
    int quit(int signal);

    [[nodiscard]] bool areFansManual() const;
    [[nodiscard]] bool areFansAutomatic() const;

    const Path defaultsFile = userConfigFolder() / "kelvra-sim/defaults.json";
    SystemClock clock;
    SimulatedMac mac{clock, SimulatedMac::sharedFolder()};
    DetachedHelper helper;
    std::optional<ChildProcess> app;
};

} // namespace kelvra
