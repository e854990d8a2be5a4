#pragma once

#include "support/Files.h"

#include <string>

namespace kelvra {

[[nodiscard]] std::string loginName();
[[nodiscard]] Path homeFolder();

/// $XDG_DATA_HOME and $XDG_CONFIG_HOME, or their usual places in the home folder. They need not exist yet.
[[nodiscard]] Path userDataFolder();
[[nodiscard]] Path userConfigFolder();

/// The named folder in $XDG_RUNTIME_DIR, or in a stand-in under the temporary folder, created if need be. Throws
/// `std::system_error` unless only the user can get at it.
[[nodiscard]] Path userRuntimeFolder(const std::string& name);

} // namespace kelvra
