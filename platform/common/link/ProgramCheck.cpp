#include "platform/common/link/ProgramCheck.h"

#include "platform/common/signing/CodeRequirement.h"

namespace kelvra {

std::unique_ptr<ProgramCheck> ProgramCheck::start(FileDescriptor executable, std::string_view requirement) {
    const auto fileIdentity = FileIdentity::of(executable.get());
    const auto signature = readCodeSignature(executable.get());
    if (!fileIdentity || !signature || !satisfiesRequirement(*signature, requirement))
        return nullptr;
    return std::make_unique<ProgramCheck>(std::move(executable), *fileIdentity, *signature);
}

} // namespace kelvra
