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

    /// The very file that the process runs at this moment, also once it has lost its last name. Root needs
    /// `CAP_SYS_PTRACE` to open it for another user's process, and `CAP_DAC_READ_SEARCH` for a file that only its owner
    /// may read. None, with `errno` set, once that cannot be told, as after it has ended.
    [[nodiscard]] FileDescriptor openExecutable() const;
    /// Of the file that the process runs at this moment; empty once that cannot be told.
    [[nodiscard]] std::optional<FileIdentity> currentFileIdentity() const;
    /// Whether the process lives, and has neither hung up nor sent anything.
    [[nodiscard]] bool isWaiting() const;
    /// False also when that cannot be told, on kernels before 5.3.
    [[nodiscard]] bool hasEnded() const;
};

} // namespace kelvra
