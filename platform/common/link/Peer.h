#pragma once

#include "support/FileDescriptor.h"
#include "support/Files.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>

namespace kelvra {

/// Tells one file from another, whatever its name, and from itself once it has been written.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    /// When its content or its attributes last changed.
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;

    [[nodiscard]] static FileIdentity of(const struct stat& status) {
        return {status.st_dev, status.st_ino, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
    }
    bool operator==(const FileIdentity&) const = default;
};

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
    /// The file whose seal was checked, once the peer is admitted.
    FileIdentity checkedProgram;

    /// Empty when the kernel does not say who it is.
    [[nodiscard]] static std::optional<Peer> identify(FileDescriptor socket);

    /// Root needs `CAP_SYS_PTRACE` to open this for another user's process.
    [[nodiscard]] Path executable() const;
    /// The file that the process runs at this moment; empty once that cannot be told, as after it has ended.
    [[nodiscard]] std::optional<FileIdentity> program() const;
    /// Whether the process lives, and has neither hung up nor sent anything.
    [[nodiscard]] bool isWaiting() const;
};

} // namespace kelvra
