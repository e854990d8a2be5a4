#include "support/Files.h"

#include "support/FileDescriptor.h"
#include "support/Subscription.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <random>
#include <system_error>

namespace kelvra {

namespace {

constexpr std::string_view draftPrefix = ".kelvra-";
constexpr std::string_view draftSuffix = ".tmp";
constexpr Seconds abandonedDraftAge = 60s;

/// What a write replaces: where a link leads, so that the link stays.
Path writtenFile(const Path& path) {
    std::error_code unresolved;
    Path resolved = std::filesystem::canonical(path, unresolved);
    return unresolved ? path : resolved;
}

bool isDraftName(std::string_view name) {
    constexpr std::size_t digits = 8;
    const auto isDigit = [](char character) { return std::isxdigit(static_cast<unsigned char>(character)) != 0; };
    return name.size() == draftPrefix.size() + digits + draftSuffix.size() && name.starts_with(draftPrefix) &&
           name.ends_with(draftSuffix) && std::ranges::all_of(name.substr(draftPrefix.size(), digits), isDigit);
}

Date modificationDate(const struct stat& status) {
    return dateFromUnixSeconds(static_cast<double>(status.st_mtim.tv_sec) + status.st_mtim.tv_nsec / 1e9);
}

bool moveWithoutReplacing(const Path& from, const Path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Network file systems do not know the flag.
    return errno == EINVAL && ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

/// Blocking again, as its reader or writer expects.
FileDescriptor inOrdinaryMode(FileDescriptor file) {
    const int flags = file ? ::fcntl(file.get(), F_GETFL) : -1;
    if (flags == -1 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {};
    return file;
}

} // namespace

void throwFileError(std::string_view action, const Path& path) {
    const int code = errno;
    throw std::system_error(code, std::generic_category(), fmt::format("{} {}", action, path.string()));
}

bool fileExists(const Path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

bool isTaken(const Path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

std::optional<std::string> readToEnd(int descriptor) {
    std::string content;
    std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count == 0)
            return content;
        if (count > 0)
            content.append(buffer.data(), count);
        else if (errno != EINTR)
            return std::nullopt;
    }
}

FileDescriptor openRegularFile(const Path& path, int flags, mode_t mode) {
    // Opening a named pipe waits for its other end, and opening a device has effects of its own. A handle to the path
    // opens neither, so the file is looked at through one, and opened through it only if it is a regular file: that is
    // the very file looked at, whatever has taken its name since. Not waiting matters for a regular file too, whose
    // open would wait for another process to give up its lease.
    constexpr int opening = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const FileDescriptor found(::open(path.c_str(), O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW)));
    if (!found) {
        // What is made here is a regular file; anything that takes the name meanwhile is left alone.
        if (errno == ENOENT && (flags & O_CREAT) != 0)
            return inOrdinaryMode(FileDescriptor(::open(path.c_str(), flags | O_EXCL | opening, mode)));
        return {};
    }
    struct stat status {};
    if (::fstat(found.get(), &status) != 0)
        return {};
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        errno = EEXIST;
        return {};
    }
    const std::string handle = fmt::format("/proc/self/fd/{}", found.get());
    return inOrdinaryMode(FileDescriptor(::open(handle.c_str(), (flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW)) | opening)));
}

std::optional<std::string> readFile(const Path& path) {
    const FileDescriptor file = openRegularFile(path, O_RDONLY);
    return file ? readToEnd(file.get()) : std::nullopt;
}

std::vector<std::string> entryNames(const Path& folder) {
    std::vector<std::string> names;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; entry != end; entry.increment(failure))
        names.push_back(entry->path().filename());
    std::ranges::sort(names);
    return names;
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count >= 0)
            bytes.remove_prefix(count);
        else if (errno != EINTR)
            return false;
    }
    return true;
}

void writeAtomically(const Path& path, std::string_view bytes) {
    const Path target = writtenFile(path);
    const Path draft =
        target.parent_path() / fmt::format("{}{:08x}{}", draftPrefix, std::random_device()(), draftSuffix);

    const FileDescriptor file(::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file)
        throwFileError("Could not write", path);
    // Tells a start that sweeps the folder that the draft is in use, however long the disk takes. Where the file system
    // has no locks, the draft's age still protects it.
    ::flock(file.get(), LOCK_EX);
    const Subscription removesUnusedDraft([&] { ::unlink(draft.c_str()); });

    if (struct stat existing{}; ::stat(target.c_str(), &existing) == 0)
        ::fchmod(file.get(), existing.st_mode & 0777);
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || ::rename(draft.c_str(), target.c_str()) != 0)
        throwFileError("Could not write", path);
}

void removeAbandonedDrafts(const Path& path, Date now) {
    const Path folder = writtenFile(path).parent_path();
    for (const std::string& name : entryNames(folder)) {
        if (!isDraftName(name))
            continue;
        const Path draft = folder / name;
        const FileDescriptor file = openRegularFile(draft, O_RDONLY | O_NOFOLLOW);
        struct stat opened {};
        if (!file || ::fstat(file.get(), &opened) != 0 || modificationDate(opened) > now - abandonedDraftAge ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // A save that ended since the draft was opened here has given its name to the file.
        if (struct stat named{};
            ::lstat(draft.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(draft.c_str());
    }
}

void writeCreatingFolders(const Path& path, std::string_view bytes) {
    std::error_code failure;
    if (std::filesystem::create_directories(path.parent_path(), failure); failure)
        throw std::system_error(failure, "Could not create " + path.parent_path().string());
    writeAtomically(path, bytes);
}

std::optional<Path> setAsideAsUnreadable(const Path& file, Date now) {
    Path aside = file;
    aside.replace_filename(file.stem().string() + localText(now, "-unreadable-%Y%m%d-%H%M%S") +
                           file.extension().string());
    return moveWithoutReplacing(file, aside) ? std::optional(std::move(aside)) : std::nullopt;
}

} // namespace kelvra
