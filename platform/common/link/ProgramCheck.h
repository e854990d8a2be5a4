#pragma once

#include "platform/ServiceLink.h"
#include "platform/common/signing/CodeSignature.h"
#include "support/FileDescriptor.h"
#include "support/FileIdentity.h"

#include <sys/types.h>

#include <chrono>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvra {

/// Why a program is not served.
enum class ProgramFlaw {
    /// Its file cannot be read.
    unreadable,
    /// Its file ends in no seal.
    unsealed,
    /// Its seal names another program, or another signer than the requirement.
    foreignSeal,
    /// Its file is not what was sealed.
    altered,
    /// Its file did not answer in time, as on a file system that stopped answering.
    unanswered,
};

/// For the log: the refusal of a process for the flaw of its program, with what the system said, if anything.
[[nodiscard]] ClientRefusal refusalFor(ProgramFlaw flaw, pid_t process, uid_t user, std::string_view detail = {});
/// For the user of the program that has it: one sentence, without the full stop.
[[nodiscard]] std::string_view explanation(ProgramFlaw flaw);

/// For the log: a process that was gone before its program could be read, which is told nothing.
[[nodiscard]] ClientRefusal departureOf(pid_t process, uid_t user);
/// For the log: a connection that is not taken since the helper has no room for it, for the reason that follows
/// "since the helper".
[[nodiscard]] ClientRefusal busyRefusal(pid_t process, uid_t user, std::string_view reason);
/// What a client that is not taken for lack of room is told.
constexpr std::string_view busyExplanation = "The helper is busy with as many clients as it takes; it is asked again "
                                             "in a moment";

/// How long the check of a client's program may take before the client is refused: far more than a genuine app's
/// file needs, and less than the app waits for a reply.
constexpr std::chrono::seconds longestProgramCheck{3};
using CheckDeadline = std::chrono::steady_clock::time_point;

/// Why a client's program is not served.
struct ProgramFailure {
    ProgramFlaw flaw = ProgramFlaw::unreadable;
    /// What the system said, if anything.
    std::string detail;
    /// Whether the process had ended, and so needs no word.
    bool isGone = false;
};

/// A client that runs another file than the one that was checked.
struct AnotherProgram {};

/// What a check of the program that a process runs found: the file as it was when it was found to be the sealed
/// program, or why the process is not served.
using ProgramScreening = std::variant<FileIdentity, ProgramFailure, AnotherProgram>;

/// What becomes of a client whose program was read to the end.
enum class CheckOutcome {
    refuse,
    /// Served as read: the file may have changed its details since, but nothing was written to it.
    admit,
    /// What was read of a file that was written to meanwhile may be neither what it was nor what it is.
    readAgain,
};

/// The one rule for a check that has read a file to its end: `checked` is the file as it was before the first byte
/// was read, and `afterwards` as it was after the last.
[[nodiscard]] CheckOutcome outcomeOf(CodeCheck::Verdict verdict, const std::optional<FileIdentity>& afterwards,
                                     const FileIdentity& checked);

/// Checks the programs that clients run, against the requirement. Each call touches the client's file, which may never
/// answer, so it is for a process that nobody waits for (see Errands.h), and gives up at its deadline.
class ProgramScreener final {
public:
    explicit ProgramScreener(std::string requirement) : requirement_(std::move(requirement)) {}

    /// Checks the program that the process runs now, whichever that is, until it is found sealed as the requirement
    /// demands and unwritten while it was read. A file that is as it was when it was last found so is not read again,
    /// so that a flood of the app's connections costs little.
    [[nodiscard]] ProgramScreening screen(pid_t process, const std::vector<FileIdentity>& foundLately,
                                          CheckDeadline deadline) const;
    /// The file as it is now, when the process still runs the one that was found as `known`: at once when nothing about
    /// it has changed, and otherwise once it has been checked again. `AnotherProgram` for any other file.
    [[nodiscard]] ProgramScreening recheck(pid_t process, const FileIdentity& known, CheckDeadline deadline) const;

private:
    /// The file that a process runs, opened through the kernel's link to it.
    struct OpenedProgram {
        FileDescriptor file;
        FileIdentity identity;
    };
    struct Reading {
        CodeCheck::Verdict verdict = CodeCheck::Verdict::undecided;
        /// Of the file, once its last byte was read.
        std::optional<FileIdentity> afterwards;
    };
    /// Streamed in constant memory, or, after a write while it was read, copied first, so that a file whose times
    /// are set again and again is still read between two changes.
    enum class ReadMode { streamed, snapshot };

    /// The very file that the process runs at this moment, also once it has lost its last name. Root needs
    /// `CAP_SYS_PTRACE` to open it for another user's process, and `CAP_DAC_READ_SEARCH` for a file that only its owner
    /// may read.
    [[nodiscard]] static std::variant<OpenedProgram, ProgramFailure> open(pid_t process);
    [[nodiscard]] std::variant<Reading, ProgramFailure> read(const OpenedProgram& program, ReadMode mode,
                                                             CheckDeadline deadline) const;

    const std::string requirement_;
};

} // namespace kelvra
