/*
 * Writes an imitation of /proc and of a control group tree into a temporary folder and checks what
 * ProcfsProcessTable makes of it: process lists, CPU times, executable names, and control groups
 * reported as coalitions. A test lays out the files first and then makes a table on the "proc"
 * folder. Membership is written twice, in the process's cgroup file and in the group's
 * cgroup.procs, so a test has to supply both.
 */
#include "platform/common/ProcfsProcessTable.h"

#include "tests/harness/TemporaryFolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <array>

namespace kelvra {
namespace {

class Procfs : public testing::Test {
protected:
    // The process name is "a) 1 2\n(b", so the fields can be found only after the last
    // parenthesis. Of those, 300 and 50 are the user and system ticks, and startTicks stands in
    // the place of the start time.
    void addProcess(int pid, int startTicks, const std::string& group) const {
        folder.write(
            fmt::format("proc/{}/stat", pid),
            fmt::format("{} (a) 1 2\n(b) S 1 1 1 0 -1 4 9 9 9 9 300 50 7 7 20 0 1 0 {} 9 9\n", pid, startTicks));
        // The first line belongs to a version 1 hierarchy and must be passed over; "0::" marks the
        // version 2 group.
        folder.write(fmt::format("proc/{}/cgroup", pid), "1:cpu:/other\n0::" + group + "\n");
    }

    void addGroup(const Path& path, const std::string& members, int microseconds) const {
        folder.write("control groups" / path / "cgroup.procs", members);
        folder.write("control groups" / path / "cpu.stat", fmt::format("usage_usec {}\nuser_usec 1\n", microseconds));
    }

    // `group` is the part of the hierarchy that is mounted. The kernel writes a space in a mount
    // point as \040, and optional fields such as "shared:9" may precede the dash, so the file
    // system type has no fixed column. The first line is a version 1 mount to be ignored.
    void mountGroup(const std::string& group) const {
        folder.write("proc/self/mountinfo",
                     fmt::format("30 25 0:26 / /elsewhere rw - cgroup cgroup rw,cpu\n"
                                 "31 25 0:27 {} {}/control\\040groups rw shared:9 - cgroup2 none rw\n",
                                 group, folder.path().string()));
    }

    TemporaryFolder folder;
    std::array<CPKCoalitionInfo, 8> coalitions;
};

TEST_F(Procfs, ReadsProcessesAndTicksWithoutControlGroups) {
    folder.write("proc/stat", "cpu  1 20 300 4000 50000 600000 7000000 80000000 9 9\ncpu0 1\ncpu2 1\nintr 5\n");
    addProcess(7, 1200, "/");
    addProcess(8, 1300, "/");
    const Path updated = folder.write("a\xFF", "");
    // The suffix is dropped for process 7, whose file exists without it, but kept for process 8,
    // whose file really bears that name. The byte 0xFF is no valid UTF-8 and must come through
    // unchanged.
    std::filesystem::create_symlink(updated.string() + " (deleted)", folder / "proc/7/exe");
    const Path oddlyNamed = folder.write("b (deleted)", "");
    std::filesystem::create_symlink(oddlyNamed, folder / "proc/8/exe");
    // A stat file that breaks off early: the process is still listed but has no usage.
    folder.write("proc/9/stat", "9 (exiting) Z 1");
    folder.write("proc/sys/stat", "");
    ProcfsProcessTable table(folder / "proc");

    std::array<std::int32_t, 4> pids{};
    // Sizes are in bytes: three processes of 4 bytes make 12, also when no buffer is given, and
    // room for two gives 8.
    EXPECT_EQ(table.listProcesses(table.userID(), {}), 12);
    EXPECT_EQ(table.listProcesses(table.userID(), std::span(pids).first(2)), 8);
    EXPECT_EQ(table.listProcesses(table.userID(), pids), 12);
    EXPECT_THAT(pids, testing::UnorderedElementsAre(7, 8, 9, 0));
    EXPECT_EQ(table.listProcesses(table.userID() + 1, pids), 0);

    // A tick is 10,000 microseconds here, so 300, 50 and 1200 ticks become 3, 0.5 and 12 seconds.
    EXPECT_THAT(table.usage(7).value(), testing::FieldsAre(3'000'000, 500'000, 12'000'000));
    EXPECT_EQ(table.executablePath(7), updated.string());
    EXPECT_EQ(table.executablePath(8), oddlyNamed.string());
    EXPECT_FALSE(table.usage(9) || table.executablePath(9) || table.usage(10));

    // System time adds interrupts, 300 + 600,000 + 7,000,000; idle time adds waiting and stolen
    // time, 4,000 + 50,000 + 80,000,000. The two guest fields at the end are left out, as the
    // kernel counts them in user and nice time already.
    EXPECT_THAT(table.cpuTicks().value(), testing::FieldsAre(1, 7'600'300, 80'054'000, 20));
    EXPECT_EQ(table.activeProcessorCount(), 2);
    EXPECT_EQ(table.listCoalitions(coalitions), 0);
    EXPECT_EQ(table.coalitionOf(7), 0);
}

TEST_F(Procfs, NamesAProcessWhoseExecutableIsNoFileAsTheKernelDoes) {
    // `executable` is the target of the exe link, with nullopt for no link. The kernel cuts `comm`
    // to 15 characters, which is why the first name ends in "a9". A leading slash is taken off the
    // name, so that it does not read as an absolute path.
    const struct {
        std::optional<std::string> executable;
        std::string comm;
        std::optional<std::string> path;
    } cases[] = {
        // Run from an anonymous file in memory, as the kernel names it itself or as the program renamed itself.
        {"/memfd:sealed-a9aca18e76d8 (deleted)", "memfd:sealed-a9\n", "memfd:sealed-a9"},
        {"/memfd:Tool.app/x (deleted)", "worker\n", "worker"},
        // Removed while it runs, with nothing at its path since.
        {"/nonexistent/Foo.app/Contents/MacOS/Foo (deleted)", "Foo\n", "Foo"},
        // A kernel thread, which runs no program.
        {std::nullopt, "kworker/0:1\n", std::nullopt},
        // A path that leads nowhere here, with a name that the program chose to look like a path, or no name.
        {"/nonexistent/c", "/Applications/X.app/x\n", "Applications/X.app/x"},
        {"/nonexistent/d", "\n", std::nullopt},
    };
    int pid = 10;
    for (const auto& [executable, comm, path] : cases) {
        addProcess(++pid, 1, "/");
        folder.write(fmt::format("proc/{}/comm", pid), comm);
        if (executable)
            std::filesystem::create_symlink(*executable, folder / fmt::format("proc/{}/exe", pid));
        EXPECT_EQ(ProcfsProcessTable(folder / "proc").executablePath(pid), path) << comm;
    }
}

TEST_F(Procfs, TakesTheLeafControlGroupsForCoalitionsLedByTheirOldestProcess) {
    mountGroup("/");
    addGroup("", "1\n", 9000);
    addGroup("user", "2\n", 800);
    // Neither 0, which the kernel writes for a member outside the reader's PID namespace, nor 99,
    // which has no folder in this proc, may become the leader. Process 4 does, as it started at
    // tick 30 and process 3 at 40.
    addGroup("user/app", "3\n4\n0\n99\n", 70);
    addGroup("idle", "", 6);
    addProcess(1, 1, "/");
    addProcess(2, 2, "/user");
    addProcess(3, 40, "/user/app");
    addProcess(4, 30, "/user/app");
    // Followed literally, this path would climb out of the tree to the existing folder proc/5.
    addProcess(5, 50, "/../proc/5");
    ProcfsProcessTable table(folder / "proc");

    const std::uint64_t app = table.coalitionOf(3);
    // The two leaves are user/app and idle, which counts although it has no members. The root and
    // "user" have groups below them, so processes 1 and 2 belong to no coalition.
    ASSERT_EQ(table.listCoalitions(coalitions), 2 * sizeof(CPKCoalitionInfo));
    EXPECT_THAT(coalitions, testing::Contains(testing::FieldsAre(app, 0, 4)));
    EXPECT_EQ(table.coalitionCPUTime(app), 70);
    EXPECT_EQ(table.coalitionLeader(app), 4);
    for (const int pid : {1, 2, 5, 99})
        EXPECT_EQ(table.coalitionOf(pid), 0) << pid;

    // The same table must cope with a group that vanishes after it was listed.
    std::filesystem::remove_all(folder / "control groups/user/app");
    EXPECT_FALSE(table.coalitionCPUTime(app) || table.coalitionLeader(app));
}

TEST_F(Procfs, FindsGroupsWhenOnlyABranchOfTheTreeIsMounted) {
    mountGroup("/container");
    addGroup("app", "3\n", 70);
    // Paths in cgroup files start at the root of the hierarchy, so "/container/app" is "app" below
    // this mount. "/app" lies outside the branch and must not match the folder of the same name.
    addProcess(3, 1, "/container/app");
    addProcess(4, 1, "/app");
    ProcfsProcessTable table(folder / "proc");
    ASSERT_EQ(table.listCoalitions(coalitions), sizeof(CPKCoalitionInfo));
    EXPECT_EQ(table.coalitionOf(3), coalitions[0].coalitionID);
    EXPECT_EQ(table.coalitionOf(4), 0);
}

TEST_F(Procfs, SurvivesAControlGroupTreeOfAnyDepth) {
    // Any user may nest groups in the branch delegated to them, and the walk crosses every user's branch.
    mountGroup("/");
    Path deep = "nested";
    // Adds one folder per round, 1200 in all. A walk that kept a descriptor open for each level
    // would exceed the common limit of 1024.
    for (int level = 0; level < 1200; ++level)
        std::filesystem::create_directories(folder / "control groups" / (deep /= "g"));
    addGroup(deep, "3\n", 70);
    addGroup("app", "4\n", 80);
    addProcess(3, 1, "/" + deep.string());
    addProcess(4, 1, "/app");
    ProcfsProcessTable table(folder / "proc");
    ASSERT_EQ(table.listCoalitions(coalitions), 2 * sizeof(CPKCoalitionInfo));
    EXPECT_EQ(table.coalitionCPUTime(table.coalitionOf(3)), 70);
    EXPECT_EQ(table.coalitionCPUTime(table.coalitionOf(4)), 80);
}

} // namespace
} // namespace kelvra
