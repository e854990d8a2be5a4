#pragma once

#include "support/FileDescriptor.h"
#include "support/FileIdentity.h"

#include <sys/types.h>

#include <optional>

namespace kelvra {

/// A connection, and the process that the kernel names as having made it.
struct Peer {
    /// The app needs one; a process that opens more than this is a flood.
    static constexpr int mostPerProcess = 16;

    FileDescriptor socket;
    pid_t pid = 0;
    /// The user that the process ran as when it connected, and must still run as.
    uid_t user = 0;
    /// Readable once the process has ended, after which `pid` may be another's. None on kernels before 5.3.
    FileDescriptor process;
    /// Of the executable whose seal was checked, once the peer is admitted.
    FileIdentity fileIdentity;

    /// Empty when the kernel does not say who it is.
    [[nodiscard]] static std::optional<Peer> identify(FileDescriptor socket);

    /// Whether the process lives, and has neither hung up nor sent anything.
    [[nodiscard]] bool isWaiting() const;
    /// False also when that cannot be told, on kernels before 5.3.
    [[nodiscard]] bool hasEnded() const;
};

} // namespace kelvra
