/*
 * Samples CPU time per process and per coalition, remembering between reads what need not be asked
 * again. A call of processes that gets a listing rebuilds known_, looking up paths and coalitions
 * just for processes it has not met, and then counts the user's processes in each coalition.
 * coalitions relies on those counts, so processes should run first in a round. leaderPath fills a
 * cache of its own, which coalitions trims.
 */
#include "KelvraCore/insights/ProcessReader.h"

#include "support/Text.h"

#include <algorithm>
#include <limits>

namespace kelvra {

namespace {

/// The entries that `list` puts into the buffer, which grows as needed. None when the listing fails.
template <class Entry, class List>
std::span<const Entry> listInto(std::vector<Entry>& buffer, List list) {
    const auto countOf = [&](std::span<Entry> target) { return list(target) / sizeof(Entry); };
    const auto grow = [&] {
        // An empty target asks for the size needed. The slack leaves room for entries that appear
        // before the next listing: 400 needed makes a buffer of 400 + 100 + 64 = 564.
        const std::size_t needed = countOf({});
        if (needed > 0)
            buffer.assign(needed + needed / 4 + 64, Entry{});
        return needed > 0;
    };

    // A listing that fills the buffer may have been cut short.
    if (!buffer.empty())
        if (const std::size_t count = countOf(buffer); count < buffer.size())
            return {buffer.data(), count};
    if (!grow())
        return {};
    if (const std::size_t count = countOf(buffer); count < buffer.size())
        return {buffer.data(), count};
    // Even the fresh buffer was filled, so this call gives nothing, but the next one starts with a
    // buffer sized anew.
    grow();
    return {};
}

} // namespace

ProcessReader::ProcessReader(ProcessTable& table) : table_(table), uid_(table.userID()), timebase_(table.timebase()) {
    timebase_.denom = std::max(timebase_.denom, 1U);
}

std::vector<ProcessSample> ProcessReader::processes(const std::unordered_set<std::uint64_t>& skipping) {
    const auto pids = listInto(pids_, [&](auto buffer) { return table_.listProcesses(uid_, buffer); });
    if (pids.empty())
        return {};

    // Asked before the loop, which empties known_ as it goes.
    const bool isFirstRead = known_.empty();
    std::vector<ProcessSample> samples;
    samples.reserve(pids.size());
    KnownByPID seen(pids.size());
    for (const std::int32_t pid : pids) {
        if (pid < 1)
            continue;
        // Taken out of the old map; an entry that is not put into seen below is forgotten.
        auto old = known_.extract(pid);
        if (old && old.mapped().coalition && skipping.contains(*old.mapped().coalition)) {
            // Carried over unread, so that the process does not count as new once its coalition is
            // no longer skipped.
            seen.insert(std::move(old));
            continue;
        }
        const auto usage = table_.usage(pid);
        if (!usage)
            continue;

        // The system reuses pids, so the start time must match too; otherwise path and coalition
        // are looked up afresh.
        const bool isKnown = old && old.mapped().startTime == usage->startTime;
        if (isKnown)
            seen.insert(std::move(old));
        else if (auto found = lookUp(pid, usage->startTime))
            seen.insert_or_assign(pid, std::move(*found));
        else
            continue;

        const Known& known = seen.at(pid);
        samples.push_back({.pid = pid,
                           .path = known.path,
                           .cpuNanoseconds = nanoseconds(usage->userTime + usage->systemTime),
                           .startTime = known.startTime,
                           .coalition = known.coalition,
                           .isNew = !isKnown && !isFirstRead});
    }
    replaceKnown(std::move(seen));
    return samples;
}

std::vector<CoalitionSample> ProcessReader::coalitions(const std::function<bool(std::uint64_t)>& wanting) {
    const auto listed = listInto(coalitionList_, [&](auto buffer) { return table_.listCoalitions(buffer); });
    if (listed.empty())
        return {};

    // A coalition with three tasks of which one is the user's is read, since processes does not
    // cover the other two.
    const auto needsReading = [&](const CPKCoalitionInfo& info) {
        const auto own = ownProcesses_.find(info.coalitionID);
        if (own == ownProcesses_.end())
            return wanting(info.coalitionID);
        // A lone process of the user's is measured on its own already.
        return info.taskCount != 1 || own->second != 1;
    };

    std::vector<CoalitionSample> samples;
    for (const CPKCoalitionInfo& info : listed)
        if (info.taskCount > 0 && needsReading(info))
            if (const auto time = table_.coalitionCPUTime(info.coalitionID))
                samples.push_back({.id = info.coalitionID, .cpuNanoseconds = nanoseconds(*time)});
    pruneLeaders(listed);
    return samples;
}

std::optional<std::string> ProcessReader::leaderPath(std::uint64_t coalition) {
    constexpr std::int64_t largestPID = std::numeric_limits<std::int32_t>::max();
    const auto [entry, isNew] = leaders_.try_emplace(coalition);
    // A pid too large for 32 bits is capped, as the cast could otherwise turn it into the pid of
    // another process.
    if (isNew)
        if (const std::int64_t pid = table_.coalitionLeader(coalition).value_or(0); pid >= 1)
            entry->second = pathOf(static_cast<std::int32_t>(std::min(pid, largestPID)));
    return entry->second;
}

std::optional<ProcessReader::Known> ProcessReader::lookUp(std::int32_t pid, std::uint64_t startTime) {
    auto path = pathOf(pid);
    if (!path)
        return std::nullopt;
    const std::uint64_t coalition = table_.coalitionOf(pid);
    return Known{.startTime = startTime,
                 .path = std::move(*path),
                 .coalition = coalition != 0 ? std::optional(coalition) : std::nullopt};
}

std::optional<std::string> ProcessReader::pathOf(std::int32_t pid) {
    const auto bytes = table_.executablePath(pid);
    return bytes && !bytes->empty() ? std::optional(validUTF8(*bytes)) : std::nullopt;
}

std::uint64_t ProcessReader::nanoseconds(std::uint64_t units) const {
    // Multiplied first and in 128 bits, as the product can outgrow 64 and dividing first would
    // lose precision: at 125/3, 24 units give 3000 / 3 = 1000, not 24 * 41 = 984.
    return static_cast<std::uint64_t>(static_cast<__uint128_t>(units) * timebase_.numer / timebase_.denom);
}

void ProcessReader::replaceKnown(KnownByPID known) {
    known_ = std::move(known);
    ownProcesses_.clear();
    for (const auto& [pid, process] : known_)
        if (process.coalition)
            ++ownProcesses_[*process.coalition];
}

void ProcessReader::pruneLeaders(std::span<const CPKCoalitionInfo> listed) {
    // Waits until the map is well oversized, so that it is not rebuilt on every call: with 500
    // coalitions listed, 2000 leaders stay and 2001 are trimmed.
    if (leaders_.size() <= 4 * listed.size())
        return;
    decltype(leaders_) kept;
    for (const CPKCoalitionInfo& info : listed)
        kept.insert(leaders_.extract(info.coalitionID));
    leaders_ = std::move(kept);
}

} // namespace kelvra
