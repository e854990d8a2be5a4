#include "platform/common/ProcfsProcessTable.h"

#include "platform/common/Listing.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <array>

namespace kelvra {

namespace {

/// Positions in the first line of /proc/stat.
enum TicksWord {
    userWord = 1,
    niceWord,
    systemWord,
    idleWord,
    waitingWord,
    interruptWord,
    softInterruptWord,
    stolenWord
};

/// Positions in /proc/PID/stat, counted from the first word after the name.
enum ProcessWord { userTimeWord = 11, systemTimeWord, startTimeWord = 19 };

std::string fileOf(std::int32_t pid, const char* name) {
    return std::to_string(pid) + '/' + name;
}

} // namespace

ProcfsProcessTable::ProcfsProcessTable(const Path& procFolder)
    : proc_(procFolder), groups_(ControlGroups::mounted(proc_.content("self/mountinfo"))),
      microsecondsPerTick_(1'000'000 / ::sysconf(_SC_CLK_TCK)) {}

std::uint32_t ProcfsProcessTable::userID() const {
    return ::getuid();
}

ProcessTable::Timebase ProcfsProcessTable::timebase() const {
    return {.numer = 1000, .denom = 1};
}

int ProcfsProcessTable::activeProcessorCount() const {
    // The processors that `cpuTicks` adds up, whichever of them this process may run on.
    const std::string statistics = proc_.content("stat");
    const auto count = std::ranges::count_if(split(statistics, '\n'), [](std::string_view line) {
        return line.starts_with("cpu") && !line.starts_with("cpu ");
    });
    return std::max(static_cast<int>(count), 1);
}

std::optional<ProcessTable::CPUTicks> ProcfsProcessTable::cpuTicks() const {
    std::array<char, 256> buffer;
    const std::string_view line = proc_.head("stat", buffer);
    if (!line.starts_with("cpu ") || !numberAt(line, stolenWord))
        return std::nullopt;
    const auto ticks = [&](int position) { return numberAt(line, position).value_or(0); };
    // Waiting for a disk or for the hypervisor makes no heat here; serving interrupts does.
    return CPUTicks{.user = ticks(userWord),
                    .system = ticks(systemWord) + ticks(interruptWord) + ticks(softInterruptWord),
                    .idle = ticks(idleWord) + ticks(waitingWord) + ticks(stolenWord),
                    .nice = ticks(niceWord)};
}

std::size_t ProcfsProcessTable::listProcesses(std::uint32_t userID, std::span<std::int32_t> buffer) {
    std::vector<std::int32_t> pids;
    pids.reserve(buffer.size());
    proc_.forEachFolder(".", [&](const std::string& name) {
        if (const auto pid = parseNumber<std::int32_t>(name))
            if (const auto status = proc_.status(name); status && status->st_uid == userID)
                pids.push_back(*pid);
    });
    return fillListing(buffer, pids);
}

std::optional<ProcessTable::Usage> ProcfsProcessTable::usage(std::int32_t pid) {
    std::array<char, 1024> buffer;
    const std::string_view line = proc_.head(fileOf(pid, "stat"), buffer);
    // The name stands in parentheses, and may itself hold any character.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view words = line.substr(nameEnd + 1);
    const auto user = numberAt(words, userTimeWord);
    const auto system = numberAt(words, systemTimeWord);
    const auto start = numberAt(words, startTimeWord);
    if (!user || !system || !start)
        return std::nullopt;
    return Usage{.userTime = *user * microsecondsPerTick_,
                 .systemTime = *system * microsecondsPerTick_,
                 .startTime = *start * microsecondsPerTick_};
}

std::optional<std::string> ProcfsProcessTable::executablePath(std::int32_t pid) {
    auto path = proc_.linkTarget(fileOf(pid, "exe"));
    // A kernel thread runs no program, and neither does a process that has ended.
    if (!path && errno == ENOENT)
        return std::nullopt;
    // The kernel's mark on a program that was removed, or replaced by an update, while it runs, and on the made-up
    // path of one that runs from an anonymous file in memory, as in "/memfd:name (deleted)".
    constexpr std::string_view deleted = " (deleted)";
    if (path && path->ends_with(deleted) && !proc_.status(*path))
        path->resize(path->size() - deleted.size());
    if (const auto file = path ? proc_.status(*path) : std::nullopt; file && S_ISREG(file->st_mode))
        return path;

    std::string name = proc_.content(fileOf(pid, "comm"));
    if (name.ends_with('\n'))
        name.pop_back();
    // A name that the process gave itself could pass for a path.
    name.erase(0, name.find_first_not_of('/'));
    return name.empty() ? std::nullopt : std::optional(std::move(name));
}

std::uint64_t ProcfsProcessTable::coalitionOf(std::int32_t pid) {
    return groups_ ? groups_->idOf(proc_.content(fileOf(pid, "cgroup"))) : 0;
}

std::size_t ProcfsProcessTable::listCoalitions(std::span<CPKCoalitionInfo> buffer) {
    return groups_ ? fillListing(buffer, groups_->list()) : 0;
}

std::optional<std::uint64_t> ProcfsProcessTable::coalitionCPUTime(std::uint64_t coalition) {
    return groups_ ? groups_->cpuMicroseconds(coalition) : std::nullopt;
}

std::optional<std::int64_t> ProcfsProcessTable::coalitionLeader(std::uint64_t coalition) {
    if (!groups_)
        return std::nullopt;
    std::vector<std::pair<std::uint64_t, std::int32_t>> byStart;
    for (const std::int32_t pid : groups_->members(coalition))
        if (const auto member = usage(pid))
            byStart.emplace_back(member->startTime, pid);
    return byStart.empty() ? std::nullopt : std::optional(std::ranges::min(byStart).second);
}

} // namespace kelvra
