#pragma once

#include "support/Files.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace kelvra {

/// Tells one file from another, whatever its name, and from itself once its content or its attributes have changed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    /// When its content or its attributes last changed. This moves also on a chmod, a chown, a second name, a name
    /// removed and extended attributes, so it alone never says that the content is another.
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;

    /// Of an open file. Empty when the system will not say.
    [[nodiscard]] static std::optional<FileIdentity> of(int descriptor);
    /// Of the file that the path leads to, following links. Empty when there is none.
    [[nodiscard]] static std::optional<FileIdentity> of(const Path& path);

    /// Whether both are the same file, though its content or attributes may have changed in between.
    [[nodiscard]] bool isSameFile(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    bool operator==(const FileIdentity&) const = default;
};

} // namespace kelvra
