#include "platform/common/link/ProgramCheck.h"

#include "platform/common/signing/CodeRequirement.h"
#include "platform/common/signing/Hasher.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace kelvra {

namespace {

/// The kind of refusal, and what follows "whose program".
std::pair<std::string_view, std::string> wording(ProgramFlaw flaw) {
    switch (flaw) {
    case ProgramFlaw::unreadable: return {"program cannot be read", "cannot be read"};
    case ProgramFlaw::unsealed: return {"program carries no seal", "carries no seal"};
    case ProgramFlaw::foreignSeal: return {"program sealed otherwise", "is not sealed as the requirement demands"};
    case ProgramFlaw::altered: return {"program is not what was sealed", "is not what was sealed"};
    case ProgramFlaw::unanswered:
        return {"program does not answer", fmt::format("did not answer within {}s", longestProgramCheck.count())};
    }
    return {};
}

/// A link that the kernel resolves to the running file itself, whatever has become of its names.
std::string executablePath(pid_t process) {
    return fmt::format("/proc/{}/exe", process);
}

std::string messageOf(int error) {
    return std::error_code(error, std::system_category()).message();
}

bool isPast(CheckDeadline deadline) {
    return std::chrono::steady_clock::now() >= deadline;
}

/// Whether the process runs that file still.
bool runsStill(pid_t process, const FileIdentity& file) {
    const auto current = FileIdentity::of(executablePath(process));
    return current && current->isSameFile(file);
}

} // namespace

ClientRefusal refusalFor(ProgramFlaw flaw, pid_t process, uid_t user, std::string_view detail) {
    const auto [kind, story] = wording(flaw);
    return {.kind = std::string(kind),
            .user = user,
            .description =
                fmt::format("process {}, whose program {}{}{}", process, story, detail.empty() ? "" : ": ", detail)};
}

std::string_view explanation(ProgramFlaw flaw) {
    switch (flaw) {
    case ProgramFlaw::unreadable:
        return "The helper cannot read this program's file, so it cannot tell whether it is genuine";
    case ProgramFlaw::unsealed: return "This program carries no seal, and the helper serves only a sealed one";
    case ProgramFlaw::foreignSeal: return "This program and the helper come from different builds, whose seals differ";
    case ProgramFlaw::altered: return "This program's file has changed since it was sealed";
    case ProgramFlaw::unanswered:
        return "The helper could not read this program's file in time, as happens on a file system that does not "
               "answer";
    }
    return {};
}

ClientRefusal departureOf(pid_t process, uid_t user) {
    return {.kind = "gone before its program was read",
            .user = user,
            .description = fmt::format("process {}, which was gone before its program could be read", process)};
}

ClientRefusal busyRefusal(pid_t process, uid_t user, std::string_view reason) {
    return {.kind = "not taken for lack of room",
            .user = user,
            .description = fmt::format("process {}, not taken since the helper {}", process, reason)};
}

CheckOutcome outcomeOf(CodeCheck::Verdict verdict, const std::optional<FileIdentity>& afterwards,
                       const FileIdentity& checked) {
    if (verdict == CodeCheck::Verdict::altered)
        return CheckOutcome::refuse;
    // A chmod meanwhile, as a package manager makes several of in a second, leaves the content as it was read.
    if (afterwards && afterwards->isUnwrittenSince(checked))
        return CheckOutcome::admit;
    return CheckOutcome::readAgain;
}

std::variant<ProgramScreener::OpenedProgram, ProgramFailure> ProgramScreener::open(pid_t process) {
    FileDescriptor file(::open(executablePath(process).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        const int error = errno;
        // The kernel lets go of a process's program as it ends, a moment before its end shows.
        return ProgramFailure{ProgramFlaw::unreadable, messageOf(error), error == ENOENT || error == ESRCH};
    }
    const auto identity = FileIdentity::of(file.get());
    if (!identity)
        return ProgramFailure{ProgramFlaw::unreadable, messageOf(errno)};
    return OpenedProgram{std::move(file), *identity};
}

std::variant<ProgramScreener::Reading, ProgramFailure>
ProgramScreener::read(const OpenedProgram& program, ReadMode mode, CheckDeadline deadline) const {
    const int file = program.file.get();
    const auto signature = readCodeSignature(file);
    if (!signature)
        return ProgramFailure{ProgramFlaw::unsealed};
    if (!satisfiesRequirement(*signature, requirement_))
        return ProgramFailure{ProgramFlaw::foreignSeal};
    if (mode == ReadMode::streamed) {
        CodeCheck check(file, *signature);
        for (;;) {
            const CodeCheck::Verdict verdict = check.advance();
            if (verdict != CodeCheck::Verdict::undecided)
                return Reading{verdict, FileIdentity::of(file)};
            if (isPast(deadline))
                return ProgramFailure{ProgramFlaw::unanswered};
        }
    }
    // The copy takes a fraction of the time that its hash does, so it fits between changes that come every few
    // milliseconds. It is as large as a genuine app, since no other file carries the seal.
    constexpr std::uint64_t sliceSize = 4 << 20;
    std::string code(signature->codeSize, '\0');
    for (std::uint64_t offset = 0; offset < code.size();) {
        const ssize_t count =
            ::pread(file, code.data() + offset, std::min<std::uint64_t>(sliceSize, code.size() - offset), offset);
        if (count <= 0)
            return Reading{CodeCheck::Verdict::altered, FileIdentity::of(file)};
        offset += count;
        if (isPast(deadline))
            return ProgramFailure{ProgramFlaw::unanswered};
    }
    const auto afterwards = FileIdentity::of(file);
    Hasher hasher;
    hasher.add(code);
    return Reading{hasher.finish() == signature->codeDigest ? CodeCheck::Verdict::intact : CodeCheck::Verdict::altered,
                   afterwards};
}

ProgramScreening ProgramScreener::screen(pid_t process, const std::vector<FileIdentity>& foundLately,
                                         CheckDeadline deadline) const {
    auto mode = ReadMode::streamed;
    for (;;) {
        if (isPast(deadline))
            return ProgramFailure{ProgramFlaw::unanswered};
        auto opened = open(process);
        if (auto* const failure = std::get_if<ProgramFailure>(&opened))
            return std::move(*failure);
        const auto& program = std::get<OpenedProgram>(opened);
        if (std::ranges::any_of(foundLately,
                                [&](const auto& found) { return program.identity.isUntouchedSince(found); }))
            return program.identity;
        const auto reading = read(program, mode, deadline);
        if (const auto* const failure = std::get_if<ProgramFailure>(&reading))
            return *failure;
        const auto& [verdict, afterwards] = std::get<Reading>(reading);
        switch (outcomeOf(verdict, afterwards, program.identity)) {
        case CheckOutcome::refuse: return ProgramFailure{ProgramFlaw::altered};
        case CheckOutcome::admit:
            // A process can swap its program and keep its socket, and then what it runs now is read.
            if (runsStill(process, program.identity))
                return *afterwards;
            mode = ReadMode::streamed;
            break;
        case CheckOutcome::readAgain: mode = ReadMode::snapshot; break;
        }
    }
}

ProgramScreening ProgramScreener::recheck(pid_t process, const FileIdentity& known, CheckDeadline deadline) const {
    auto current = FileIdentity::of(executablePath(process));
    if (current && current->isUntouchedSince(known))
        return known;
    // A file whose details have changed may change again soon, as under a package manager or a loop that sets its
    // times, so it is copied first and read between two changes.
    auto mode = ReadMode::snapshot;
    for (;;) {
        // A chmod, a second name, a name removed or an update renamed over the file move its change time just as a
        // write to it does, so its seal is read again. A process can also keep its socket and its number while it
        // starts another program.
        if (!current || !current->isSameFile(known))
            return AnotherProgram{};
        if (isPast(deadline))
            return ProgramFailure{ProgramFlaw::unanswered};
        auto opened = open(process);
        if (auto* const failure = std::get_if<ProgramFailure>(&opened))
            return std::move(*failure);
        const auto& program = std::get<OpenedProgram>(opened);
        if (!program.identity.isSameFile(known))
            return AnotherProgram{};
        const auto reading = read(program, mode, deadline);
        if (const auto* const failure = std::get_if<ProgramFailure>(&reading))
            return *failure;
        const auto& [verdict, afterwards] = std::get<Reading>(reading);
        switch (outcomeOf(verdict, afterwards, program.identity)) {
        case CheckOutcome::refuse: return ProgramFailure{ProgramFlaw::altered};
        case CheckOutcome::admit:
            if (runsStill(process, program.identity))
                return *afterwards;
            return AnotherProgram{};
        case CheckOutcome::readAgain: mode = ReadMode::snapshot; break;
        }
        current = FileIdentity::of(executablePath(process));
    }
}

} // namespace kelvra
