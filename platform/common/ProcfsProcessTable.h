#pragma once

#include "platform/ProcessTable.h"
#include "platform/common/ControlGroups.h"

namespace kelvra {

/// This machine's processes, from /proc, with the control groups that its mount table leads to as coalitions.
class ProcfsProcessTable final : public ProcessTable {
public:
    explicit ProcfsProcessTable(const Path& procFolder = "/proc");

    [[nodiscard]] std::uint32_t userID() const override;
    [[nodiscard]] Timebase timebase() const override;
    [[nodiscard]] int activeProcessorCount() const override;
    [[nodiscard]] std::optional<CPUTicks> cpuTicks() const override;

    [[nodiscard]] std::size_t listProcesses(std::uint32_t userID, std::span<std::int32_t> buffer) override;
    [[nodiscard]] std::optional<Usage> usage(std::int32_t pid) override;
    [[nodiscard]] std::optional<std::string> executablePath(std::int32_t pid) override;
    [[nodiscard]] std::uint64_t coalitionOf(std::int32_t pid) override;

    [[nodiscard]] std::size_t listCoalitions(std::span<CPKCoalitionInfo> buffer) override;
    [[nodiscard]] std::optional<std::uint64_t> coalitionCPUTime(std::uint64_t coalition) override;
    /// The oldest member.
    [[nodiscard]] std::optional<std::int64_t> coalitionLeader(std::uint64_t coalition) override;

private:
    KernelFolder proc_;
    std::optional<ControlGroups> groups_;
    std::uint64_t microsecondsPerTick_;
};

} // namespace kelvra
