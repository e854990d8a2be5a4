#pragma once

#include "support/Date.h"
#include "support/FileDescriptor.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra {

using Path = std::filesystem::path;

/// Throws `std::system_error` for the current `errno`, reading "<action> <path>: <reason>".
[[noreturn]] void throwFileError(std::string_view action, const Path& path);

/// False also when the system will not say.
[[nodiscard]] bool fileExists(const Path& path);

/// Whether writing there could replace something: true also for a broken link, and when the system will not say.
[[nodiscard]] bool isTaken(const Path& path);

/// Everything up to the descriptor's end; empty when reading fails.
[[nodiscard]] std::optional<std::string> readToEnd(int descriptor);

/// Opens the file with the `open` flags given, in its ordinary blocking mode, without waiting to open it. A named pipe,
/// a device or a folder is looked at and never opened: none, with `errno` set, unless it is a regular file. `O_CREAT`
/// makes a missing file, but does not follow a link to where nothing is.
[[nodiscard]] FileDescriptor openRegularFile(const Path& path, int flags, mode_t mode = 0);

/// The whole file; empty when it is missing, is no regular file or cannot be read.
[[nodiscard]] std::optional<std::string> readFile(const Path& path);

/// The names in the folder, sorted; none when it cannot be listed.
[[nodiscard]] std::vector<std::string> entryNames(const Path& folder);

/// Writes all of the bytes. False, with `errno` set, when that fails.
[[nodiscard]] bool writeAll(int descriptor, std::string_view bytes);

/// Replaces the file so that a reader, also after a power cut, finds either the old content or the new. An existing
/// file keeps its permissions, and a link to it stays a link. Throws `std::system_error`, leaving the file as it was.
/// The draft that it writes first is locked until it has taken the file's place or is removed.
void writeAtomically(const Path& path, std::string_view bytes);

/// Removes the drafts that atomic writes beside the file left when they were killed: those that nobody holds, and that
/// nobody has written to for a minute.
void removeAbandonedDrafts(const Path& path, Date now);

/// As `writeAtomically`, first creating the folders on the way.
void writeCreatingFolders(const Path& path, std::string_view bytes);

/// Renames "a.json" to "a-unreadable-20261221-130559.json", in local time, unless that name is taken. Gives the new
/// path; empty, with `errno` set, when the file was not moved.
[[nodiscard]] std::optional<Path> setAsideAsUnreadable(const Path& file, Date now);

} // namespace kelvra
