#pragma once

#include "support/Date.h"

#include <sys/types.h>

namespace kelvra {

/// Of all its threads, to the nanosecond. Throws `std::runtime_error` when the process has ended.
[[nodiscard]] Seconds cpuTime(pid_t process);

/// With the libraries that it shares. Throws `std::runtime_error` when the process has ended.
[[nodiscard]] double residentMebibytes(pid_t process);

/// What this process has allocated and not freed.
[[nodiscard]] double heapMebibytes();

} // namespace kelvra
