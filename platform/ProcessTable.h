#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvra {

struct CPKCoalitionInfo {
    std::uint64_t coalitionID = 0;
    /// 0 is a resource coalition.
    std::uint32_t type = 0;
    std::uint32_t taskCount = 0;
};

/// The system's processes, their coalitions and its processors. Times are in the units of `timebase()`. For one thread
/// at a time, except that any thread may ask for `cpuTicks()`.
class ProcessTable {
public:
    /// Nanoseconds are units × `numer` ÷ `denom`.
    struct Timebase {
        std::uint32_t numer = 1;
        std::uint32_t denom = 1;
    };

    struct Usage {
        std::uint64_t userTime = 0;
        std::uint64_t systemTime = 0;
        std::uint64_t startTime = 0;
    };

    /// Of all processors since the system started.
    struct CPUTicks {
        std::uint64_t user = 0;
        std::uint64_t system = 0;
        std::uint64_t idle = 0;
        std::uint64_t nice = 0;
    };

    virtual ~ProcessTable() = default;

    [[nodiscard]] virtual std::uint32_t userID() const = 0;
    [[nodiscard]] virtual Timebase timebase() const = 0;
    [[nodiscard]] virtual int activeProcessorCount() const = 0;
    [[nodiscard]] virtual std::optional<CPUTicks> cpuTicks() const = 0;

    /// Fills the buffer and returns the bytes written; given an empty one, returns the bytes needed.
    [[nodiscard]] virtual std::size_t listProcesses(std::uint32_t userID, std::span<std::int32_t> buffer) = 0;
    [[nodiscard]] virtual std::optional<Usage> usage(std::int32_t pid) = 0;
    /// The path's bytes, which need not be UTF-8. For a process whose executable is no file that can be found, the name
    /// that the system knows it by, which does not start with "/".
    [[nodiscard]] virtual std::optional<std::string> executablePath(std::int32_t pid) = 0;
    /// 0 when the process has none.
    [[nodiscard]] virtual std::uint64_t coalitionOf(std::int32_t pid) = 0;

    /// As `listProcesses`.
    [[nodiscard]] virtual std::size_t listCoalitions(std::span<CPKCoalitionInfo> buffer) = 0;
    [[nodiscard]] virtual std::optional<std::uint64_t> coalitionCPUTime(std::uint64_t coalition) = 0;
    [[nodiscard]] virtual std::optional<std::int64_t> coalitionLeader(std::uint64_t coalition) = 0;
};

} // namespace kelvra
