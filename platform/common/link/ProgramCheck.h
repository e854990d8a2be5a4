#pragma once

#include "platform/common/signing/CodeSignature.h"
#include "support/FileDescriptor.h"
#include "support/FileIdentity.h"

#include <memory>
#include <string_view>

namespace kelvra {

/// Finds out, a slice at a time, whether an open executable is sealed as the requirement demands and is what was
/// sealed.
class ProgramCheck final {
public:
    /// Empty when the file has no seal that satisfies the requirement, which is quick to tell.
    [[nodiscard]] static std::unique_ptr<ProgramCheck> start(FileDescriptor executable, std::string_view requirement);

    ProgramCheck(FileDescriptor executable, FileIdentity fileIdentity, CodeSignature signature)
        : executable_(std::move(executable)), fileIdentity_(fileIdentity),
          check_(executable_.get(), std::move(signature)) {}

    /// Reads the next slice. Not to be called again once it has decided.
    [[nodiscard]] CodeCheck::Verdict advance() { return check_.advance(); }
    /// Of the file as it was when the check started.
    [[nodiscard]] const FileIdentity& fileIdentity() const { return fileIdentity_; }
    /// Whether nothing has changed the file since the check started, so that what was read is what it holds.
    [[nodiscard]] bool isUnchanged() const { return FileIdentity::of(executable_.get()) == fileIdentity_; }

private:
    FileDescriptor executable_;
    FileIdentity fileIdentity_;
    CodeCheck check_;
};

} // namespace kelvra
