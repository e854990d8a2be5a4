#include "platform/common/link/Errands.h"

#include "support/Files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace kelvra {

namespace {

/// One packet of the pipe, which the kernel writes whole.
struct Report {
    enum class Kind : std::uint8_t { identity, failure, anotherProgram };

    std::uint64_t errand = 0;
    Kind kind = Kind::failure;
    ProgramFlaw flaw = ProgramFlaw::unreadable;
    bool isGone = false;
    FileIdentity identity;
    std::array<char, 256> detail{};
};
static_assert(std::is_trivially_copyable_v<Report> && sizeof(Report) <= PIPE_BUF);

Report reportOf(std::uint64_t errand, const ProgramScreening& screening) {
    Report report{.errand = errand};
    if (const auto* const identity = std::get_if<FileIdentity>(&screening)) {
        report.kind = Report::Kind::identity;
        report.identity = *identity;
    } else if (const auto* const failure = std::get_if<ProgramFailure>(&screening)) {
        report.flaw = failure->flaw;
        report.isGone = failure->isGone;
        failure->detail.copy(report.detail.data(), report.detail.size() - 1);
    } else {
        report.kind = Report::Kind::anotherProgram;
    }
    return report;
}

ProgramScreening screeningIn(const Report& report) {
    switch (report.kind) {
    case Report::Kind::identity: return report.identity;
    case Report::Kind::anotherProgram: return AnotherProgram{};
    case Report::Kind::failure: break;
    }
    return ProgramFailure{report.flaw, std::string(report.detail.data(), ::strnlen(report.detail.data(), 255)),
                          report.isGone};
}

/// Where the errand's process writes its report.
constexpr int reportDescriptor = 3;

} // namespace

Errands::Errands(std::size_t most) : most_(most) {
    std::array<int, 2> ends{};
    // Packets, so that each report is read whole, whatever others are written meanwhile.
    if (::pipe2(ends.data(), O_CLOEXEC | O_DIRECT | O_NONBLOCK) != 0)
        throwFileError("Could not create", "a pipe for the checks of clients' files");
    reports_ = FileDescriptor(ends[0]);
    reportInput_ = FileDescriptor(ends[1]);
    // A report waits rather than be lost while the pipe is full.
    ::fcntl(reportInput_.get(), F_SETFL, 0);
}

std::optional<std::uint64_t> Errands::start(const Work& work) {
    if (underWay_.size() >= most_)
        return std::nullopt;
    const std::uint64_t errand = ++lastErrand_;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The errand's own process is the child's child, which the system takes over, so that nobody waits for it.
        if (::fork() != 0)
            ::_exit(0);
        // Nothing may stay open here but the report's pipe: not a client's socket, lest a hang-up or a refusal not
        // reach it, and not the standard streams, whose readers would wait for this process.
        const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(nothing, stream);
        if (::dup2(reportInput_.get(), reportDescriptor) != reportDescriptor)
            ::_exit(1);
        ::close_range(reportDescriptor + 1, ~0U, 0);
        const Report report = reportOf(errand, work());
        std::ignore = ::write(reportDescriptor, &report, sizeof report);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    underWay_.insert(errand);
    return errand;
}

std::vector<std::pair<std::uint64_t, ProgramScreening>> Errands::collect() {
    std::vector<std::pair<std::uint64_t, ProgramScreening>> finished;
    Report report;
    while (::read(reports_.get(), &report, sizeof report) == sizeof report) {
        underWay_.erase(report.errand);
        if (abandoned_.erase(report.errand) == 0)
            finished.emplace_back(report.errand, screeningIn(report));
    }
    return finished;
}

} // namespace kelvra
