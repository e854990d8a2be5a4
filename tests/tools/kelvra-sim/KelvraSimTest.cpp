/*
 * Runs the built simulator as a separate process and compares its output with what a SimulatedMac
 * in the test process sees. The two share nothing but a folder, so a change made by one must reach
 * the other through it. Further tests cover bad input, output that cannot be written, and a
 * process that dies in the middle of a change.
 */
#include "platform/common/ChildProcess.h"
#include "platform/common/SystemClock.h"
#include "platform/simulated/SimulatedMac.h"
#include "smc/SMCConnection.h"
#include "smc/SMCFanControl.h"
#include "support/json/JSON.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <atomic>

namespace kelvra {
namespace {

ChildProcess::Exit sim(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), buildFolder() / "kelvra-sim");
    return ChildProcess::run(arguments);
}

JSON status() {
    return parseJSON(sim({"status"}).output);
}

TEST(KelvraSim, StartsAsALaptopAndKeepsItsStateBetweenRuns) {
    // Contents that do not parse must lead to the default machine, a laptop with two fans, and not
    // to an error.
    writeAtomically(SimulatedMac::sharedFolder() / "machine", "left by something else");
    EXPECT_EQ(status()["fans"].size(), 2U);
    ASSERT_EQ(sim({"reset", "fanless"}).status, 0);
    ASSERT_EQ(sim({"set", "load=0.5", "cpu=61.2"}).status, 0);
    // Both settings were made by earlier processes, so the temperature and the missing fans can
    // only come from the shared state.
    EXPECT_EQ(sim({"status"}).output, "{\"cpu\": 61.2, \"helperPid\": null, \"fans\": []}\n");
}

TEST(KelvraSim, FailsWhenItCannotWriteItsOutput) {
    const std::string program = buildFolder() / "kelvra-sim";
    for (const std::string command : {"status", "--help"}) {
        // Every write to /dev/full fails as if the disk were full. It takes a shell to redirect
        // the output there.
        const auto exit = ChildProcess::run({"sh", "-c", fmt::format("'{}' {} >/dev/full", program, command)});
        EXPECT_EQ(exit.status, 1) << command;
        EXPECT_THAT(exit.errorOutput, testing::MatchesRegex("kelvra-sim: could not write the output: [^\n]+\n"));
    }
}

struct RunningProgramTest : testing::Test {
    SystemClock clock;
    SimulatedMac mac{clock, SimulatedMac::sharedFolder()};
};

TEST_F(RunningProgramTest, IsToldOfAChangeAndSeesEverySetting) {
    std::atomic<bool> wasTold = false;
    const Subscription changes = mac.onChange([&] { wasTold = true; });
    sim({"set", "load=1", "cpu=90", "power=battery", "thermal=serious", "asleep=yes", "helper=awaiting-approval",
         "fault=mode-switch", "battery=not-responding"});
    // The notice comes from another process at some later moment, so the test polls for it.
    EXPECT_TRUE(eventually([&] { return wasTold.load(); }));
    using Settings = SimulatedSettings;
    EXPECT_EQ(mac.settings(), (Settings{1, 90, Settings::Power::battery, ThermalState::serious, true,
                                        Settings::Helper::awaitingApproval, Settings::Fault::modeSwitch,
                                        Settings::Battery::notResponding}));
    sim({"reset"});
    EXPECT_EQ(mac.settings(), Settings());
}

TEST_F(RunningProgramTest, BadInputGetsOneLineAndChangesNothing) {
    // A value other than the default, so that a command that resets or overwrites the settings by
    // mistake shows up below.
    mac.set("cpu=70");
    const std::vector<std::string> cases[] = {{},
                                              {"start"},
                                              {"reset", "mini"},
                                              {"reset", "laptop", "desktop"},
                                              {"set"},
                                              {"set", "cpu=80", "fan\n=1"},
                                              {"set", "cpu=nan"},
                                              {"set", "load=1.5"},
                                              {"set", "asleep"},
                                              {"set", "power=solar"}};
    for (const auto& arguments : cases) {
        const auto exit = sim(arguments);
        EXPECT_EQ(exit.status, 1) << exit.errorOutput;
        EXPECT_THAT(exit.errorOutput, testing::MatchesRegex("kelvra-sim: [^\n]+\n"));
        // Also relies on the other settings having their defaults when the test starts.
        EXPECT_EQ(mac.settings(), SimulatedSettings{.cpu = 70}) << exit.errorOutput;
    }
}

TEST_F(RunningProgramTest, ItsFansAndItsHelperShowInTheStatus) {
    SMCConnection smc(mac.privilegedSMC());
    SMCFanControl(smc, clock).setTarget(3600, 1);
    ChildProcess helper({"sleep", "600"});
    mac.setHelperPid(helper.pid());

    JSON fan = status()["fans"][1];
    // The speed must be present, as erase returns 1, but its value is left out of the comparison.
    EXPECT_EQ(fan.erase("rpm"), 1U);
    EXPECT_EQ(jsonText(fan), R"({"manual":true,"target":3600,"min":1200,"max":6000})");
    sim({"reset"});
    // A reset restores the settings but does not forget a helper that is still running.
    EXPECT_EQ(status()["helperPid"], helper.pid());
    helper.sendSignal(SIGKILL);
    // A killed child keeps its process ID until its parent waits for it, so checking that the ID
    // exists is not enough to tell that the helper has ended.
    EXPECT_TRUE(eventually([] { return status()["helperPid"].is_null(); })) << "Though nobody has reaped it";
}

TEST_F(RunningProgramTest, OutlivesAnotherThatIsKilledInTheMiddleOfAChange) {
    mac.set("cpu=70");
    const auto dieHoldingTheLock = [](SimulatedSettings& settings) {
        settings.cpu = 90;
        std::raise(SIGKILL);
    };
    // The statement runs in a child process, which dies with the changed settings in memory and
    // the lock held.
    EXPECT_EXIT(mac.changeSettings(dieHoldingTheLock), testing::KilledBySignal(SIGKILL), "");
    // The 90 was never stored, and the lock must have been released with the dead process.
    // Otherwise this read, or the one by the simulator after it, would not return.
    EXPECT_EQ(mac.settings().cpu, 70);
    EXPECT_EQ(status()["cpu"], 70);
}

} // namespace
} // namespace kelvra
