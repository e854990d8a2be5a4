#pragma once

#include <functional>

namespace kelvra {

/// Runs a `main` in a child process, and stops the simulated helper afterwards, even if the child crashes, hangs or is
/// interrupted. Throws `std::runtime_error` unless both ended well. Call it before any thread starts.
void supervise(const std::function<int()>& run);

} // namespace kelvra
