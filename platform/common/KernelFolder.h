#pragma once

#include "support/FileDescriptor.h"
#include "support/Files.h"

#include <sys/stat.h>

#include <functional>
#include <span>

namespace kelvra {

/// A folder whose files the kernel makes up as they are read. It stays open, so that each of the many reads walks only
/// a short relative path. Entries vanish at any time, so nothing here throws: what cannot be read is empty.
class KernelFolder final {
public:
    explicit KernelFolder(const Path& path);

    /// As much of the file as one read puts into the buffer.
    [[nodiscard]] std::string_view head(const std::string& name, std::span<char> buffer) const;
    [[nodiscard]] std::string content(const std::string& name) const;
    [[nodiscard]] std::optional<struct stat> status(const std::string& name) const;
    /// None, with `errno` set, when the link cannot be read.
    [[nodiscard]] std::optional<std::string> linkTarget(const std::string& name) const;
    /// Gives the name of each folder in the named one.
    void forEachFolder(const std::string& name, const std::function<void(const std::string&)>& visit) const;

private:
    [[nodiscard]] FileDescriptor open(const std::string& name) const;

    FileDescriptor descriptor_;
};

/// The number that is the word at that position, from 0, among words parted by spaces or line ends.
[[nodiscard]] std::optional<std::uint64_t> numberAt(std::string_view words, int position);

} // namespace kelvra
