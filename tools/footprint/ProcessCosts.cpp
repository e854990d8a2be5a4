/*
 * Reads CPU time from the process's own clock, resident memory from /proc and the heap from
 * malloc's statistics.
 */
#include "tools/footprint/ProcessCosts.h"

#include "platform/common/KernelFolder.h"

#include <fmt/core.h>

#include <malloc.h>

#include <ctime>

namespace kelvra {
namespace {

constexpr double kibi = 1024;

[[noreturn]] void throwEnded(pid_t process) {
    throw std::runtime_error(fmt::format("Process {} ended while it was measured", process));
}

} // namespace

Seconds cpuTime(pid_t process) {
    clockid_t clock = 0;
    timespec time{};
    if (::clock_getcpuclockid(process, &clock) != 0 || ::clock_gettime(clock, &time) != 0)
        throwEnded(process);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

double residentMebibytes(pid_t process) {
    // The kernel counts the pages for this file. The figure in "status" is an estimate.
    const std::string totals = readFile(fmt::format("/proc/{}/smaps_rollup", process)).value_or("");
    // Without an "Rss:" line, find returns npos. Capping it at the size gives an empty text, and
    // so no number, where substr would throw. "Rss: 51200 kB" comes to 50 MiB.
    const auto kibibytes = numberAt(totals.substr(std::min(totals.find("Rss:"), totals.size())), 1);
    if (!kibibytes)
        throwEnded(process);
    return static_cast<double>(*kibibytes) / kibi;
}

double heapMebibytes() {
    const auto heap = ::mallinfo2();
    // Large blocks that malloc maps one by one are counted only in hblkhd.
    return static_cast<double>(heap.uordblks + heap.hblkhd) / kibi / kibi;
}

} // namespace kelvra
