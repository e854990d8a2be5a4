#pragma once

#include "platform/ScriptRunner.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

/// The one AppleScript that this platform runs:
///
///     do shell script "launchctl bootout system/LABEL || true" with administrator privileges with prompt "PROMPT"
///
/// Gives the label, which holds only letters, digits, dots and hyphens and starts with a letter. Empty for any other
/// script, which is to be refused.
[[nodiscard]] std::optional<std::string> labelToBootOut(std::string_view script);

/// How any other script ends.
[[nodiscard]] ScriptRunner::Exit scriptRefusal();

} // namespace kelvra
