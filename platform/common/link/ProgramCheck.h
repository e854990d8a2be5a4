#pragma once

#include "platform/ServiceLink.h"
#include "platform/common/signing/CodeSignature.h"
#include "support/FileDescriptor.h"
#include "support/FileIdentity.h"

#include <memory>
#include <string_view>
#include <variant>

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
};

/// For the log: the refusal of a process for the flaw of its program, with what the system said, if anything.
[[nodiscard]] ClientRefusal refusalFor(ProgramFlaw flaw, pid_t process, uid_t user, std::string_view detail = {});
/// For the user of the program that has it: one sentence, without the full stop.
[[nodiscard]] std::string_view explanation(ProgramFlaw flaw);

/// Finds out, a slice at a time, whether an open executable is sealed as the requirement demands and is what was
/// sealed.
class ProgramCheck final {
public:
    /// The flaw when the file cannot be read or has no seal that satisfies the requirement, which is quick to tell.
    [[nodiscard]] static std::variant<std::unique_ptr<ProgramCheck>, ProgramFlaw> start(FileDescriptor executable,
                                                                                        std::string_view requirement);

    ProgramCheck(FileDescriptor executable, FileIdentity fileIdentity, CodeSignature signature)
        : executable_(std::move(executable)), fileIdentity_(fileIdentity),
          check_(executable_.get(), std::move(signature)) {}

    /// Reads the next slice. Not to be called again once it has decided.
    [[nodiscard]] CodeCheck::Verdict advance() { return check_.advance(); }
    /// Of the file as it was when the check started.
    [[nodiscard]] const FileIdentity& fileIdentity() const { return fileIdentity_; }

private:
    FileDescriptor executable_;
    FileIdentity fileIdentity_;
    CodeCheck check_;
};

} // namespace kelvra
