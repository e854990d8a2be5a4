/*
 * Reads files by names relative to one folder that is held open. Each read opens its file afresh
 * and closes it again, so nothing is cached, and a failure comes out as empty or none. numberAt()
 * picks single numbers out of such text.
 */
#include "platform/common/KernelFolder.h"

#include "support/Numbers.h"

#include <dirent.h>
#include <fcntl.h>

#include <array>
#include <climits>

namespace kelvra {

// O_PATH gives a starting point for the relative calls but cannot itself be read, so listing this
// very folder means opening "." anew.
KernelFolder::KernelFolder(const Path& path) : descriptor_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

std::string_view KernelFolder::head(const std::string& name, std::span<char> buffer) const {
    const FileDescriptor file = open(name);
    const ssize_t count = file ? ::read(file.get(), buffer.data(), buffer.size()) : 0;
    // A failed read gives -1, which must not turn into a huge size.
    return {buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0))};
}

std::string KernelFolder::content(const std::string& name) const {
    const FileDescriptor file = open(name);
    return file ? readToEnd(file.get()).value_or("") : "";
}

std::optional<struct stat> KernelFolder::status(const std::string& name) const {
    struct stat status {};
    // Follows links. An absolute name is looked up from the root, whatever the descriptor.
    return ::fstatat(descriptor_.get(), name.c_str(), &status, 0) == 0 ? std::optional(status) : std::nullopt;
}

std::optional<std::string> KernelFolder::linkTarget(const std::string& name) const {
    std::array<char, PATH_MAX> buffer;
    const ssize_t length = ::readlinkat(descriptor_.get(), name.c_str(), buffer.data(), buffer.size());
    return length > 0 ? std::optional(std::string(buffer.data(), length)) : std::nullopt;
}

void KernelFolder::forEachFolder(const std::string& name, const std::function<void(const std::string&)>& visit) const {
    const FileDescriptor folder = open(name);
    if (!folder)
        return;
    alignas(dirent64) std::array<char, 8192> buffer;
    for (ssize_t size = 0; (size = ::getdents64(folder.get(), buffer.data(), buffer.size())) > 0;) {
        for (ssize_t offset = 0; offset < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + offset);
            // Entries differ in length, so each one tells where the next begins.
            offset += entry->d_reclen;
            const std::string_view child = entry->d_name;
            if (entry->d_type == DT_DIR && child != "." && child != "..")
                visit(std::string(child));
        }
    }
}

FileDescriptor KernelFolder::open(const std::string& name) const {
    return FileDescriptor(::openat(descriptor_.get(), name.c_str(), O_RDONLY | O_CLOEXEC));
}

std::optional<std::uint64_t> numberAt(std::string_view words, int position) {
    const auto isSeparator = [](char character) { return character == ' ' || character == '\n'; };
    // For position 1 in "usage_usec 4200", the first round ends at the space and the second spans
    // 4200. Past the last word both iterators stand at the end, and parseNumber() gets empty text.
    auto start = words.begin();
    auto end = start;
    for (int index = 0; index <= position; ++index) {
        start = std::find_if_not(end, words.end(), isSeparator);
        end = std::find_if(start, words.end(), isSeparator);
    }
    return parseNumber<std::uint64_t>({start, end});
}

} // namespace kelvra
