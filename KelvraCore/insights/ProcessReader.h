#pragma once

#include "platform/ProcessTable.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvra {

struct ProcessSample {
    std::int32_t pid = 0;
    std::string path;
    /// Since the process started.
    std::uint64_t cpuNanoseconds = 0;
    /// Tells apart the processes that have had one pid.
    std::uint64_t startTime = 0;
    std::optional<std::uint64_t> coalition;
    /// The previous read did not see it. False for all of the first read.
    bool isNew = false;

    bool operator==(const ProcessSample&) const = default;
};

/// A coalition is a process and all that was started on its behalf. Its time includes members that have exited.
struct CoalitionSample {
    std::uint64_t id = 0;
    std::uint64_t cpuNanoseconds = 0;

    bool operator==(const CoalitionSample&) const = default;
};

/// Reads the CPU counters of the user's processes and of the system's coalitions, asking the system as little as it
/// can. Whatever cannot be read is left out.
class ProcessReader final {
public:
    explicit ProcessReader(ProcessTable& table);

    /// Known processes of the given coalitions are neither read nor returned.
    [[nodiscard]] std::vector<ProcessSample> processes(const std::unordered_set<std::uint64_t>& skipping);
    /// `wanting` is asked only about coalitions that hold none of the user's processes.
    [[nodiscard]] std::vector<CoalitionSample> coalitions(const std::function<bool(std::uint64_t)>& wanting);
    /// The executable of the coalition's leader. The answer is remembered, also when there is none.
    [[nodiscard]] std::optional<std::string> leaderPath(std::uint64_t coalition);

private:
    struct Known {
        std::uint64_t startTime = 0;
        std::string path;
        std::optional<std::uint64_t> coalition;
    };

    using KnownByPID = std::unordered_map<std::int32_t, Known>;

    [[nodiscard]] std::optional<Known> lookUp(std::int32_t pid, std::uint64_t startTime);
    [[nodiscard]] std::optional<std::string> pathOf(std::int32_t pid);
    [[nodiscard]] std::uint64_t nanoseconds(std::uint64_t units) const;
    void replaceKnown(KnownByPID known);
    void pruneLeaders(std::span<const CPKCoalitionInfo> listed);

    ProcessTable& table_;
    KnownByPID known_;
    std::unordered_map<std::uint64_t, std::optional<std::string>> leaders_;
    std::unordered_map<std::uint64_t, int> ownProcesses_;
    std::vector<std::int32_t> pids_;
    std::vector<CPKCoalitionInfo> coalitionList_;
    std::uint32_t uid_;
    ProcessTable::Timebase timebase_;
};

} // namespace kelvra
