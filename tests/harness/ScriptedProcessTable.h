#pragma once

#include "platform/ProcessTable.h"
#include "support/Date.h"

#include <functional>
#include <map>

namespace kelvra {

/// Processes and coalitions that a test writes down. Times are in nanoseconds unless the test changes `units`.
class ScriptedProcessTable final : public ProcessTable {
public:
    static constexpr std::uint32_t user = 501;

    struct Process {
        /// Empty when it cannot be read.
        std::string path;
        std::uint64_t coalition = 0;
        std::uint64_t cpuTime = 0;
        std::uint64_t startTime = 1;
        std::uint32_t userID = user;
    };

    /// Its task count is the number of `processes` in it.
    struct Coalition {
        std::optional<std::int64_t> leader;
        std::uint64_t cpuTime = 0;
    };

    struct Calls {
        int listings = 0;
        int usages = 0;
        int paths = 0;
        int coalitionTimes = 0;
        int leaders = 0;
    };

    std::map<std::int32_t, Process> processes;
    std::map<std::uint64_t, Coalition> coalitions;
    std::optional<CPUTicks> ticks;
    Timebase units;
    int cores = 8;
    Calls calls;
    /// Runs after each listing of processes, with the number of entries that its buffer had.
    std::function<void(std::size_t)> afterListing;

    /// Lets the process, and with it its coalition, use so much CPU.
    void run(std::int32_t pid, Seconds cpuTime);

    [[nodiscard]] std::uint32_t userID() const override { return user; }
    [[nodiscard]] Timebase timebase() const override { return units; }
    [[nodiscard]] int activeProcessorCount() const override { return cores; }
    [[nodiscard]] std::optional<CPUTicks> cpuTicks() const override { return ticks; }

    [[nodiscard]] std::size_t listProcesses(std::uint32_t userID, std::span<std::int32_t> buffer) override;
    [[nodiscard]] std::optional<Usage> usage(std::int32_t pid) override;
    [[nodiscard]] std::optional<std::string> executablePath(std::int32_t pid) override;
    [[nodiscard]] std::uint64_t coalitionOf(std::int32_t pid) override;

    [[nodiscard]] std::size_t listCoalitions(std::span<CPKCoalitionInfo> buffer) override;
    [[nodiscard]] std::optional<std::uint64_t> coalitionCPUTime(std::uint64_t coalition) override;
    [[nodiscard]] std::optional<std::int64_t> coalitionLeader(std::uint64_t coalition) override;
};

} // namespace kelvra
