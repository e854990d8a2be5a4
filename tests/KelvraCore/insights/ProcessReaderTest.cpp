/*
 * Runs the process reader against a scripted table that counts its calls, so both the results and
 * the cost of getting them are checked. The reader keeps state between readings: paths by process,
 * the size of its listing buffer, and leaders by coalition. The tests therefore repeat readings on
 * one reader while they change the table underneath it.
 */
#include "KelvraCore/insights/ProcessReader.h"

#include "tests/harness/ScriptedProcessTable.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST(ProcessReader, LooksUpAProcessOnceAndAgainWhenItsPIDIsReused) {
    ScriptedProcessTable table;
    // Only process 10 is reported: the kernel with PID 0, the process without a path and the one
    // of another user are left out.
    table.processes = {{0, {"/kernel"}},
                       {10, {.path = "/bin/a\xFF", .coalition = 7, .cpuTime = 400}},
                       {11, {.path = ""}},
                       {12, {.path = "/bin/foreign", .userID = 0}}};
    ProcessReader reader(table);
    const ProcessSample first{.pid = 10, .path = "/bin/a\uFFFD", .cpuNanoseconds = 400, .startTime = 1, .coalition = 7};
    EXPECT_THAT(reader.processes({}), ElementsAre(first));

    // Process 11 is taken out first, so the count of zero says that neither the reported process
    // nor the ones left out for other reasons have their paths read again.
    table.processes.erase(11);
    table.calls = {};
    EXPECT_THAT(reader.processes({}), ElementsAre(first));
    EXPECT_EQ(table.calls.paths, 0);
    EXPECT_EQ(table.calls.listings, 1);

    // The same PID with another start time is another process, so its path is read anew and it is
    // marked as new.
    table.processes[10] = {.path = "/bin/b", .cpuTime = 5, .startTime = 2};
    EXPECT_THAT(reader.processes({}), ElementsAre(ProcessSample{10, "/bin/b", 5, 2, std::nullopt, true}));
}

TEST(ProcessReader, ConvertsTimesWithoutOverflow) {
    const struct {
        ProcessTable::Timebase units;
        std::uint64_t time;
        std::uint64_t nanoseconds;
    } cases[] = {{{125, 3}, 300'000'000'000'000'001, 12'500'000'000'000'000'041U}, {{2, 0}, 21, 42}};
    for (const auto& [units, time, nanoseconds] : cases) {
        ScriptedProcessTable table;
        table.units = units;
        table.processes[1] = {.path = "/bin/a", .cpuTime = time};
        EXPECT_EQ(ProcessReader(table).processes({}).at(0).cpuNanoseconds, nanoseconds);
    }
}

TEST(ProcessReader, NeverTakesAListingThatFillsItsBufferForComplete) {
    ScriptedProcessTable table;
    const auto populate = [&](std::int32_t count) {
        for (std::int32_t pid = 1; pid <= count; ++pid)
            table.processes.try_emplace(pid, ScriptedProcessTable::Process{"/bin/a"});
    };
    populate(4);
    ProcessReader reader(table);
    ASSERT_THAT(reader.processes({}), SizeIs(4));

    // These 69 processes fill the buffer kept from the listing of 4. That takes three calls: the
    // full listing, the question for the size and a listing with more room.
    populate(4 + 1 + 64);
    table.calls = {};
    EXPECT_THAT(reader.processes({}), SizeIs(69));
    EXPECT_EQ(table.calls.listings, 3);

    // So many start between asking for the size and listing that the larger buffer fills too.
    populate(200);
    table.afterListing = [&](std::size_t bufferSize) { populate(bufferSize == 0 ? 1000 : 0); };
    // A listing that may be cut short is given up entirely, as missing processes would look as if
    // they had ended.
    EXPECT_THAT(reader.processes({}), IsEmpty());

    table.calls = {};
    const auto samples = reader.processes({});
    EXPECT_EQ(table.calls.listings, 1);
    // The failed reading marked nothing as seen, so everything since the last complete one with 69
    // still counts as new.
    EXPECT_EQ(std::ranges::count(samples, true, &ProcessSample::isNew), 1000 - 69);
}

TEST(ProcessReader, ReadsOnlyTheCoalitionsThatCanTellSomething) {
    enum : std::uint64_t { empty = 1, lone, shared, wanted, unwanted };
    ScriptedProcessTable table;
    for (const std::uint64_t id : {empty, lone, shared, wanted, unwanted})
        table.coalitions[id].cpuTime = 100 * id;
    table.processes = {{1, {"/bin/a", lone}},
                       {2, {"/bin/a", shared}},
                       {3, {.coalition = shared, .userID = 0}},
                       {4, {.coalition = wanted, .userID = 0}},
                       {5, {.coalition = unwanted, .userID = 0}}};
    ProcessReader reader(table);
    ASSERT_THAT(reader.processes({}), SizeIs(2));

    std::vector<std::uint64_t> asked;
    // Only coalitions without a process of the user's own are put to the callback. The shared one
    // is read unasked because it mixes own and foreign processes, while the lone one has nothing
    // beyond its own process.
    const auto samples = reader.coalitions([&](std::uint64_t id) { return asked.emplace_back(id) == wanted; });
    EXPECT_THAT(samples, ElementsAre(CoalitionSample{shared, 300}, CoalitionSample{wanted, 400}));
    EXPECT_THAT(asked, ElementsAre(wanted, unwanted));
}

TEST(ProcessReader, RemembersLeadersUntilMostOfTheirCoalitionsAreGone) {
    ScriptedProcessTable table;
    table.processes = {{0, {"/kernel"}}, {5, {"/bin/a"}}};
    // Cut to 32 bits, the leaders of coalitions 3 and 4 would both become PID 5 and wrongly give
    // "/bin/a".
    table.coalitions = {{1, {5}}, {2, {0}}, {3, {-(1LL << 32) + 5}}, {4, {(1LL << 32) + 5}}, {5, {}}};
    ProcessReader reader(table);
    const auto askForAll = [&] {
        EXPECT_EQ(reader.leaderPath(1), "/bin/a");
        for (const std::uint64_t id : {2, 3, 4, 5})
            EXPECT_EQ(reader.leaderPath(id), std::nullopt) << id;
    };
    askForAll();
    // The second round costs no calls, so a leader that was not found is remembered as well.
    askForAll();
    EXPECT_EQ(table.calls.leaders, 5);

    table.coalitions = {{1, {5}}};
    EXPECT_THAT(reader.coalitions([](std::uint64_t) { return true; }), IsEmpty());
    askForAll();
    // With four of five coalitions gone, those four are forgotten and looked up again, while
    // coalition 1 is still remembered.
    EXPECT_EQ(table.calls.leaders, 5 + 4);
}

} // namespace
} // namespace kelvra
