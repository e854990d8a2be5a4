#include "platform/common/link/ProgramCheck.h"

#include "platform/common/signing/CodeRequirement.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

/// The kind of refusal, and what follows "whose program".
std::pair<std::string_view, std::string_view> wording(ProgramFlaw flaw) {
    switch (flaw) {
    case ProgramFlaw::unreadable: return {"program cannot be read", "cannot be read"};
    case ProgramFlaw::unsealed: return {"program carries no seal", "carries no seal"};
    case ProgramFlaw::foreignSeal: return {"program sealed otherwise", "is not sealed as the requirement demands"};
    case ProgramFlaw::altered: return {"program is not what was sealed", "is not what was sealed"};
    }
    return {};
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
    }
    return {};
}

std::variant<std::unique_ptr<ProgramCheck>, ProgramFlaw> ProgramCheck::start(FileDescriptor executable,
                                                                             std::string_view requirement) {
    const auto fileIdentity = FileIdentity::of(executable.get());
    if (!fileIdentity)
        return ProgramFlaw::unreadable;
    const auto signature = readCodeSignature(executable.get());
    if (!signature)
        return ProgramFlaw::unsealed;
    if (!satisfiesRequirement(*signature, requirement))
        return ProgramFlaw::foreignSeal;
    return std::make_unique<ProgramCheck>(std::move(executable), *fileIdentity, *signature);
}

} // namespace kelvra
