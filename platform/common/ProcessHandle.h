#pragma once

#include "support/FileDescriptor.h"

#include <sys/syscall.h>

namespace kelvra {

/// A descriptor that stands for the process, even once its number is reused, and turns readable when it ends. None
/// when there is no such process.
[[nodiscard]] inline FileDescriptor processHandle(pid_t pid) {
    return FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

} // namespace kelvra
