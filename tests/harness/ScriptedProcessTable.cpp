/*
 * Answers process and coalition queries from two maps that the test fills, and counts most kinds
 * of query so that a test can check how often it was asked. `run()` advances the CPU times that
 * later queries report. Unknown identifiers give an empty result, or 0 for a coalition.
 */
#include "tests/harness/ScriptedProcessTable.h"

#include "platform/common/Listing.h"
#include "support/Numbers.h"

namespace kelvra {

void ScriptedProcessTable::run(std::int32_t pid, Seconds cpuTime) {
    // Turns seconds into timebase units. With a timebase of 125/3, one second becomes 1e9 * 3 /
    // 125 = 24,000,000.
    const std::int64_t time = roundedToInteger(cpuTime.count() * 1e9 * units.denom / units.numer);
    // The process must exist already, as `at()` throws otherwise.
    Process& process = processes.at(pid);
    process.cpuTime += time;
    // 0 means no coalition. The total is kept apart from the processes, so it remains when one is
    // removed.
    if (process.coalition != 0)
        coalitions[process.coalition].cpuTime += time;
}

std::size_t ScriptedProcessTable::listProcesses(std::uint32_t userID, std::span<std::int32_t> buffer) {
    ++calls.listings;
    std::vector<std::int32_t> pids;
    for (const auto& [pid, process] : processes)
        if (process.userID == userID)
            pids.push_back(pid);
    // The identifiers are already collected, so processes that the callback adds or removes show
    // only in the next listing.
    if (afterListing)
        afterListing(buffer.size());
    return fillListing(buffer, pids);
}

std::optional<ProcessTable::Usage> ScriptedProcessTable::usage(std::int32_t pid) {
    ++calls.usages;
    const auto found = processes.find(pid);
    if (found == processes.end())
        return std::nullopt;
    const Process& process = found->second;
    // Subtracting keeps the sum exact: 10 splits into 2 and 8.
    const std::uint64_t systemTime = process.cpuTime / 4;
    return Usage{.userTime = process.cpuTime - systemTime, .systemTime = systemTime, .startTime = process.startTime};
}

std::optional<std::string> ScriptedProcessTable::executablePath(std::int32_t pid) {
    ++calls.paths;
    const auto found = processes.find(pid);
    return found == processes.end() || found->second.path.empty() ? std::nullopt : std::optional(found->second.path);
}

std::uint64_t ScriptedProcessTable::coalitionOf(std::int32_t pid) {
    const auto found = processes.find(pid);
    return found == processes.end() ? 0 : found->second.coalition;
}

std::size_t ScriptedProcessTable::listCoalitions(std::span<CPKCoalitionInfo> buffer) {
    std::map<std::uint64_t, std::uint32_t> taskCounts;
    for (const auto& [pid, process] : processes)
        ++taskCounts[process.coalition];
    std::vector<CPKCoalitionInfo> listed;
    listed.reserve(coalitions.size());
    // A coalition without processes is still listed, with a count of 0.
    for (const auto& [id, coalition] : coalitions)
        listed.push_back({.coalitionID = id, .taskCount = taskCounts[id]});
    return fillListing(buffer, listed);
}

std::optional<std::uint64_t> ScriptedProcessTable::coalitionCPUTime(std::uint64_t coalition) {
    ++calls.coalitionTimes;
    const auto found = coalitions.find(coalition);
    return found == coalitions.end() ? std::nullopt : std::optional(found->second.cpuTime);
}

std::optional<std::int64_t> ScriptedProcessTable::coalitionLeader(std::uint64_t coalition) {
    ++calls.leaders;
    const auto found = coalitions.find(coalition);
    // Empty both for an unknown coalition and for one without a leader.
    return found == coalitions.end() ? std::nullopt : found->second.leader;
}

} // namespace kelvra
