/*
 * Gives the team identifier named in an executable's signature, but only once a CodeCheck of the
 * file has ended with the verdict intact.
 */
#include "platform/common/signing/ExecutableIdentity.h"

#include "platform/common/signing/CodeSignature.h"
#include "support/FileDescriptor.h"

#include <fcntl.h>

namespace kelvra {

std::optional<std::string> ExecutableIdentity::teamIdentifier() const {
    // One descriptor serves both the reading and the check, so both see the same file even if the
    // path is replaced meanwhile.
    const FileDescriptor file(::open(executable_.c_str(), O_RDONLY | O_CLOEXEC));
    const auto signature = readCodeSignature(file.get());
    if (!signature)
        return std::nullopt;
    CodeCheck check(file.get(), *signature);
    auto verdict = CodeCheck::Verdict::undecided;
    while (verdict == CodeCheck::Verdict::undecided)
        verdict = check.advance();
    return verdict == CodeCheck::Verdict::intact ? std::optional(signature->teamIdentifier) : std::nullopt;
}

} // namespace kelvra
