#pragma once

#include "platform/Bundle.h"

namespace kelvra {

/// The bundle in the folder. Its information is empty when it has no readable Info.plist.
[[nodiscard]] Bundle loadBundle(const Path& folder);

/// The bundle that holds the running program.
[[nodiscard]] Bundle mainBundle();

} // namespace kelvra
