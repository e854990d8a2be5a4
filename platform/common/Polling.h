#pragma once

#include "support/Date.h"

#include <poll.h>

#include <optional>
#include <span>

namespace kelvra {

/// Sleeps until one of the descriptors has an event, and fills in their `revents`. Negative descriptors are passed
/// over. False when the time ran out first.
bool awaitEvents(std::span<pollfd> watched, std::optional<Seconds> timeout = std::nullopt);

/// Whether the descriptor has something to read, or has hung up, within the time.
[[nodiscard]] bool isReadable(int descriptor, Seconds timeout = 0s);

} // namespace kelvra
