/*
 * Checks how CPU time is turned into rows per app. Most tests script a process table, let
 * processes or whole coalitions use time, and compare the rows of the next sample with percentages
 * worked out by hand; 100 percent is one core busy for the whole interval. A monitor needs one
 * sample as a baseline before it can return rows, which is why the tests begin with a sample whose
 * result is checked for "none" or ignored. The last test runs the monitor on the real process
 * table with a busy child process.
 */
#include "KelvraCore/insights/ActivityMonitor.h"

#include "platform/common/ChildProcess.h"
#include "platform/common/ProcfsProcessTable.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/ScriptedProcessTable.h"
#include "tests/harness/TemporaryFolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <ctime>

namespace kelvra {
namespace {

// Holds a scripted table, a monitor reading it and the time of the latest sample. Each test
// changes the table between samples, and 1 s of CPU time in the usual 2 s interval gives 50
// percent.
class ScriptedActivity : public testing::Test {
protected:
    /// The rows of a sample so much later, like "Foo 25, macOS 10".
    std::string rowsAfter(Seconds interval = 2s) {
        now += interval;
        const auto rows = monitor.sample(now);
        // "none" means that the monitor had nothing to compare with, while an empty text means a
        // valid sample without rows.
        if (!rows)
            return "none";
        std::string text;
        for (const AppActivity& row : *rows)
            text += fmt::format("{}{} {:g}", text.empty() ? "" : ", ", row.name, row.cpuPercent);
        return text;
    }

    ScriptedProcessTable table;
    ActivityMonitor monitor{table};
    Date now = ManualClock::defaultStart;
};

TEST_F(ScriptedActivity, AddsUpTheProcessesOfAnAppFromTheSecondSampleOn) {
    // The 9 s used before the first sample must not show up later.
    table.processes = {{1, {.path = "/Applications/Foo.app/Foo", .cpuTime = 9'000'000'000}},
                       {2, {"/Applications/Foo.app/Helper"}}};
    EXPECT_EQ(rowsAfter(), "none");
    table.run(1, 0.3s);
    table.run(2, 0.2s);
    now += 2s;
    // The app's two processes used 0.3 s + 0.2 s in 2 s, which is 25 percent of a core and, over
    // the table's 8 cores, 3.125 percent of the machine.
    EXPECT_THAT(monitor.sample(now).value(),
                testing::ElementsAre(AppActivity{"/Applications/Foo.app", "Foo", "/Applications/Foo.app", 25, 3.125}));

    table.run(1, 1s);
    // A sample without elapsed time has no rows but still becomes the baseline, so the second just
    // used is missing from the next sample too.
    EXPECT_EQ(rowsAfter(0s), "none");
    EXPECT_EQ(rowsAfter(), "");

    table.cores = 2;
    // After a reset the next sample is a baseline again. Then 1 s in 2 s is 50 percent of one
    // core, or 25 percent of two.
    monitor.reset();
    EXPECT_EQ(rowsAfter(), "none");
    table.run(1, 1s);
    EXPECT_EQ(monitor.sample(now + 2s).value().at(0).shareOfMac, 25);
}

TEST_F(ScriptedActivity, CountsANewProcessWholeAndACounterThatRanBackwardsNotAtAll) {
    table.processes = {{1, {.path = "/opt/old", .cpuTime = 5'000'000'000}}, {2, {.path = "/opt/odd", .cpuTime = 9}}};
    rowsAfter();
    // The same pid with another start time is another process, so its 0.2 s count from zero and
    // not from the old 5 s.
    table.processes[1] = {.path = "/opt/reused", .startTime = 2};
    // The counter falls from 9 to 8. The process gets no row instead of a negative or
    // wrapped-around share.
    table.processes[2].cpuTime = 8;
    table.processes[3] = {"/opt/new"};
    table.run(1, 0.2s);
    table.run(3, 1s);
    EXPECT_EQ(rowsAfter(), "new 50, reused 10");
}

TEST_F(ScriptedActivity, ChargesALeaderWithWhatItsCoalitionUsedBeyondItsLivingProcesses) {
    table.processes = {{1, {"/opt/make", 7}}, {2, {"/opt/compiler", 7}}, {3, {.coalition = 8, .userID = 0}}};
    table.coalitions = {{7, {.leader = 1}}, {8, {.leader = 3}}};
    rowsAfter();
    table.run(2, 0.5s);
    // This second belongs to no living process, like the time of children that have ended. It goes
    // to the leader, make, as 50 percent, on top of the compiler's own 25.
    table.coalitions[7].cpuTime += 1'000'000'000;
    table.run(3, 0.2s);
    EXPECT_EQ(rowsAfter(), "make 50, compiler 25, macOS 10");

    // One nanosecond short of 20 ms, or 1 percent of the interval, is too little for a leader's
    // remainder to get a row. The 20 ms that process 3 used itself do show.
    table.coalitions[7].cpuTime += 19'999'999;
    table.run(3, 0.02s);
    EXPECT_EQ(rowsAfter(), "macOS 1");

    // A coalition total that runs backwards charges nobody.
    table.coalitions[7].cpuTime = 0;
    EXPECT_EQ(rowsAfter(), "");
}

TEST_F(ScriptedActivity, SkipsTheProcessesOfAQuietCoalitionAndLosesNothingWhenItWakes) {
    table.processes = {{1, {"/opt/leader", 7}}, {2, {"/opt/worker", 7}}};
    table.coalitions[7].leader = 1;
    rowsAfter();
    table.calls = {};
    // 9 ms leave the coalition quiet, so the usage of its processes is not read at all, as the
    // call count shows.
    table.run(2, 0.009s);
    EXPECT_EQ(rowsAfter(), "");
    EXPECT_EQ(table.calls.usages, 0);

    table.run(2, 1s);
    // The worker's own reading is out of date after the quiet sample, so the coalition's second
    // goes to the leader. From the next sample on the worker is charged itself, even for 10 ms.
    EXPECT_EQ(rowsAfter(), "leader 50");
    table.run(2, 0.01s);
    EXPECT_EQ(rowsAfter(), "worker 0.5");
}

TEST_F(ScriptedActivity, ReadsAQuietForeignCoalitionEveryTenSecondsAndProratesIt) {
    table.processes[1] = {.path = "/usr/libexec/mds", .coalition = 7, .userID = 0};
    table.coalitions[7].leader = 1;
    rowsAfter();
    rowsAfter();
    table.run(1, 3s);
    table.calls = {};
    // The coalition was last read just before the 3 s were used. Four samples cover 8 s without
    // reading it, and the fifth completes 10 s: 3 s in 10 s is 30 percent. Once awake, it is
    // measured over the normal 2 s again.
    for (int sample = 0; sample < 4; ++sample)
        EXPECT_EQ(rowsAfter(), "");
    EXPECT_EQ(table.calls.coalitionTimes, 0);
    EXPECT_EQ(rowsAfter(), "Spotlight 30");
    table.run(1, 1s);
    EXPECT_EQ(rowsAfter(), "Spotlight 50");
}

TEST_F(ScriptedActivity, GivesTheSystemWhatTheMachineDidBeyondAllOwners) {
    table.processes[1] = {"/opt/abc"};
    table.ticks.emplace();
    rowsAfter();
    const struct {
        std::uint64_t busyTicksOf1600;
        // 1600 ticks are 8 cores for 2 s, so 400 busy ticks are 200 percent: abc has 50 and macOS
        // the other 150. With 101 ticks only 0.5 percent is left over, too little for a row, and
        // with 4 the remainder would be negative.
        const char* rows;
    } samples[] = {{400, "macOS 150, abc 50"}, {200, "abc 50, macOS 50"}, {101, "abc 50"}, {4, "abc 50"}};
    for (const auto& [busy, rows] : samples) {
        table.run(1, 1s);
        // User, system and nice ticks add up to the busy count, so leaving out one kind would miss
        // the expected rows.
        table.ticks->user += busy - 2;
        table.ticks->system += 1;
        table.ticks->nice += 1;
        table.ticks->idle += 1600 - busy;
        EXPECT_EQ(rowsAfter(), rows);
    }
}

// Asks the kernel's CPU clock for the process, a measure independent of the table under test.
Seconds cpuTimeOf(pid_t pid) {
    clockid_t clock = 0;
    timespec time{};
    EXPECT_TRUE(::clock_getcpuclockid(pid, &clock) == 0 && ::clock_gettime(clock, &time) == 0);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

TEST(ActivityMonitor, FindsARealBusyProcessWithTheTimeThatItUsed) {
    const TemporaryFolder folder;
    // The kernel puts the process name in parentheses in /proc/<pid>/stat, so a name with
    // parentheses, spaces and a number trips a parser that splits at the first one.
    const std::string name = fmt::format("a) 1 (b {}", ::getpid());
    std::filesystem::copy_file("/bin/sh", folder / name);
    ChildProcess child({folder / name, "-c", "while :; do :; done"});
    ASSERT_TRUE(eventually([&] { return cpuTimeOf(child.pid()) > 0.1s; }));
    // The child keeps running without its file, and its row must still carry the plain name.
    std::filesystem::remove(folder / name);

    // However slowly the samples are taken, the child's time lies between these readings.
    ProcfsProcessTable table;
    ActivityMonitor monitor(table);
    const Seconds beforeFirst = cpuTimeOf(child.pid());
    monitor.sample(ManualClock::defaultStart);
    const Seconds afterFirst = cpuTimeOf(child.pid());
    // At least 0.4 s of use keeps the lower bound below well above zero, at 36 percent or more.
    ASSERT_TRUE(eventually([&] { return cpuTimeOf(child.pid()) > afterFirst + 0.4s; }, 60s));
    const Seconds beforeSecond = cpuTimeOf(child.pid());
    // The dates are 1 s apart whatever time really passed, so each CPU second counts as 100
    // percent.
    const auto rows = monitor.sample(ManualClock::defaultStart + 1s).value();
    const Seconds afterSecond = cpuTimeOf(child.pid());

    const auto row = std::ranges::find(rows, name, &AppActivity::name);
    ASSERT_NE(row, rows.end());
    constexpr double roundingToTicks = 4;
    // The shortest possible span runs from after the first sample to before the second, the
    // longest from before the first to after the second.
    EXPECT_GT(row->cpuPercent, (beforeSecond - afterFirst).count() * 100 - roundingToTicks);
    EXPECT_LT(row->cpuPercent, (afterSecond - beforeFirst).count() * 100 + roundingToTicks);
    EXPECT_EQ(row->shareOfMac, row->cpuPercent / ::sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace
} // namespace kelvra
