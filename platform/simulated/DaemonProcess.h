#pragma once

#include "support/FileDescriptor.h"
#include "support/Files.h"

#include <optional>
#include <string>

namespace kelvra {

/// The one process of a simulated daemon, known by the lock that it holds on a file in the folder. The kernel drops
/// the lock however the process ends, so every program agrees on whether it runs.
class DaemonProcess final {
public:
    DaemonProcess(const Path& folder, const std::string& label)
        : lockFile_(folder / (label + ".lock")), logFile_(folder / (label + ".log")) {}

    /// Not for the daemon itself, which would lose its lock by asking.
    [[nodiscard]] std::optional<pid_t> pid() const;
    /// Where a daemon that `start` started writes its output.
    [[nodiscard]] const Path& logFile() const { return logFile_; }

    /// Starts the program unless the daemon runs, detached so that it outlives the caller. False when it cannot run.
    [[nodiscard]] bool start(const Path& program) const;
    /// Sends SIGTERM and blocks until it has ended. One that takes too long is killed.
    void stop() const;

    /// Makes the calling process the daemon while the result lives. Throws `std::system_error` when another one is.
    [[nodiscard]] FileDescriptor claim() const;

private:
    Path lockFile_;
    Path logFile_;
};

} // namespace kelvra
