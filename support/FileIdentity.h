#pragma once

#include "support/Files.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace kelvra {

/// Tells one file from another, whatever its name, and tells what has changed about it since.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    /// When its content or its attributes last changed. This moves also on a chmod, a chown, a second name, a name
    /// removed and extended attributes, so it alone never says that the content is another.
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;
    /// When its content was last written. Its owner may set this to any time, but that moves the change time.
    std::int64_t modificationSeconds = 0;
    std::int64_t modificationNanoseconds = 0;

    /// Of an open file. Empty when the system will not say.
    [[nodiscard]] static std::optional<FileIdentity> of(int descriptor);
    /// Of the file that the path leads to, following links. Empty when there is none.
    [[nodiscard]] static std::optional<FileIdentity> of(const Path& path);

    /// Whether both are the same file, whatever has become of its content, its attributes and its names in between.
    [[nodiscard]] bool isSameFile(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    /// Whether this is the same file as the earlier, and nothing about it has changed since: no byte, no attribute and
    /// no name.
    [[nodiscard]] bool isUntouchedSince(const FileIdentity& earlier) const {
        return isSameFile(earlier) && changeSeconds == earlier.changeSeconds &&
               changeNanoseconds == earlier.changeNanoseconds;
    }
    /// Whether this is the same file as the earlier, and nothing has been written to it since, though its attributes
    /// or names may have changed. Only its owner can write to it and then set its modification time back, which
    /// `isUntouchedSince` tells.
    [[nodiscard]] bool isUnwrittenSince(const FileIdentity& earlier) const {
        return isSameFile(earlier) && modificationSeconds == earlier.modificationSeconds &&
               modificationNanoseconds == earlier.modificationNanoseconds;
    }
};

} // namespace kelvra
