#pragma once

#include "platform/common/signing/CodeSignature.h"

#include <string_view>

namespace kelvra {

/// Understands one sentence of the requirement language, which names an identifier and a team:
///
///     identifier "I" and anchor apple generic and certificate leaf[subject.OU] = "T"
///
/// No signature satisfies any other text, such as "never".
[[nodiscard]] bool satisfiesRequirement(const CodeSignature& signature, std::string_view requirement);

} // namespace kelvra
