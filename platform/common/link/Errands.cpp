#include "platform/common/link/Errands.h"

#include "support/Files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kelvra {

namespace {

constexpr auto isIdle = [](const auto& worker) { return !worker.errand; };

/// One packet of the reports' pipe, which the kernel writes whole.
struct Report {
    enum class Kind : std::uint8_t { identity, failure, anotherProgram };

    std::uint64_t errand = 0;
    Kind kind = Kind::failure;
    ProgramFlaw flaw = ProgramFlaw::unreadable;
    bool isGone = false;
    FileIdentity identity;
    std::array<char, 256> detail{};
};

struct Request {
    std::uint64_t number = 0;
    Errand errand;
};

static_assert(std::is_trivially_copyable_v<Report> && sizeof(Report) <= PIPE_BUF);
static_assert(std::is_trivially_copyable_v<Request> && sizeof(Request) <= PIPE_BUF);

/// Idle workers beyond these end, so that a burst leaves no crowd behind.
constexpr std::size_t mostIdleWorkers = 4;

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
    return ProgramFailure{report.flaw,
                          std::string(report.detail.data(), ::strnlen(report.detail.data(), report.detail.size())),
                          report.isGone};
}

ProgramScreening carryOut(const ProgramScreener& screener, const Errand& errand) {
    try {
        if (errand.kind == Errand::Kind::recheck)
            return screener.recheck(errand.process, errand.known, errand.deadline);
        const std::vector<FileIdentity> foundLately(errand.foundLately.begin(),
                                                    errand.foundLately.begin() + errand.foundLatelyCount);
        return screener.screen(errand.process, foundLately, errand.deadline);
    } catch (const std::exception& error) {
        return ProgramFailure{ProgramFlaw::unreadable, error.what()};
    }
}

/// Where a worker takes its errands and gives its reports.
constexpr int requestDescriptor = 3;
constexpr int reportDescriptor = 4;

[[noreturn]] void work(const ProgramScreener& screener) {
    for (Request request; ::read(requestDescriptor, &request, sizeof request) == sizeof request;) {
        const Report report = reportOf(request.number, carryOut(screener, request.errand));
        if (::write(reportDescriptor, &report, sizeof report) != sizeof report)
            break;
    }
    ::_exit(0);
}

/// Each end for a packet at a time; the end to be kept here blocks, the other does not.
std::pair<FileDescriptor, FileDescriptor> packetPipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC | O_DIRECT) != 0)
        throwFileError("Could not create", "a pipe for the looks at clients' files");
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

} // namespace

Errands::Errands(std::string requirement, std::size_t most) : screener_(std::move(requirement)), most_(most) {
    std::tie(reports_, reportInput_) = packetPipe();
    ::fcntl(reports_.get(), F_SETFL, O_NONBLOCK);
}

Errands::~Errands() = default;

std::optional<std::uint64_t> Errands::start(const Errand& errand) {
    Worker* const worker = availableWorker();
    if (!worker)
        return std::nullopt;
    const Request request{++lastErrand_, errand};
    if (::write(worker->requests.get(), &request, sizeof request) != sizeof request) {
        std::erase_if(workers_, [&](const Worker& each) { return &each == worker; });
        return std::nullopt;
    }
    worker->errand = request.number;
    return request.number;
}

void Errands::abandon(std::uint64_t errand) {
    const auto worker = std::ranges::find(workers_, std::optional(errand), &Worker::errand);
    if (worker == workers_.end())
        return;
    abandoned_.insert(errand);
    // It ends when its errand does, if ever.
    workers_.erase(worker);
}

Errands::Worker* Errands::availableWorker() {
    const auto idle = std::ranges::find_if(workers_, isIdle);
    if (idle != workers_.end())
        return &*idle;
    if (workers_.size() + abandoned_.size() >= most_)
        return nullptr;
    auto [requests, requestInput] = packetPipe();
    const pid_t child = ::fork();
    if (child < 0)
        return nullptr;
    if (child == 0) {
        // The worker is the child's child, which the system takes over, so that nobody waits for it.
        if (::fork() != 0)
            ::_exit(0);
        // Nothing else may stay open here: not a client's socket, lest a hang-up or a refusal not reach it, and not
        // the standard streams, whose readers would wait for this process.
        const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(nothing, stream);
        // Out of the way first, so that neither lands on the other.
        const int requestsAside = ::fcntl(requests.get(), F_DUPFD, reportDescriptor + 1);
        const int reportsAside = ::fcntl(reportInput_.get(), F_DUPFD, reportDescriptor + 1);
        if (::dup2(requestsAside, requestDescriptor) != requestDescriptor ||
            ::dup2(reportsAside, reportDescriptor) != reportDescriptor)
            ::_exit(1);
        ::close_range(reportDescriptor + 1, ~0U, 0);
        work(screener_);
    }
    ::waitpid(child, nullptr, 0);
    return &workers_.emplace_back(Worker{std::move(requestInput), std::nullopt});
}

std::vector<std::pair<std::uint64_t, ProgramScreening>> Errands::collect() {
    std::vector<std::pair<std::uint64_t, ProgramScreening>> finished;
    Report report;
    while (::read(reports_.get(), &report, sizeof report) == sizeof report) {
        if (abandoned_.erase(report.errand) > 0)
            continue;
        const auto worker = std::ranges::find(workers_, std::optional(report.errand), &Worker::errand);
        if (worker != workers_.end())
            worker->errand.reset();
        finished.emplace_back(report.errand, screeningIn(report));
    }
    // A burst leaves no crowd of idle workers behind.
    while (std::ranges::count_if(workers_, isIdle) > static_cast<std::ptrdiff_t>(mostIdleWorkers))
        workers_.erase(std::ranges::find_if(workers_, isIdle));
    return finished;
}

} // namespace kelvra
