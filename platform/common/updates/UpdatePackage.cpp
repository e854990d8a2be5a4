/*
 * Packs a bundle's files into one string, takes such a string apart, and installs it in place of
 * an existing bundle. installUpdate first compares the package with the release, then unpacks it
 * into a staging folder, checks the result as a bundle, and at last swaps the two folders. Each
 * step can throw, and the installed bundle is touched only by the swap.
 */
#include "platform/common/updates/UpdatePackage.h"

#include "platform/common/MainBundle.h"
#include "support/DecodingError.h"
#include "support/FileDescriptor.h"
#include "support/Numbers.h"
#include "support/Subscription.h"

#include <fmt/core.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace kelvra {

namespace {

namespace fs = std::filesystem;

constexpr const char* damagedPackage = "The downloaded update is damaged.";

/// Removes and returns what precedes the separator.
std::string_view takeField(std::string_view& text, char separator) {
    // From "12 x app" this returns "12" and leaves "x app". A missing separator means that the
    // header was cut short.
    const std::size_t end = text.find(separator);
    if (end == std::string_view::npos)
        throw DecodingError(damagedPackage);
    return std::exchange(text, text.substr(end + 1)).substr(0, end);
}

bool isPlainName(std::string_view name) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero character in the set; as a plain C string the set would end
    // before it.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\n\0"sv) == std::string_view::npos;
}

// The content is forced to disk before the folder can take the bundle's place. O_EXCL also turns a
// name that occurs twice in a package into an error.
void writeDurably(const PackagedFile& file, const Path& folder) {
    const Path path = folder / file.name;
    const FileDescriptor output(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, file.isExecutable ? 0755 : 0644));
    if (!output || !writeAll(output.get(), file.content) || ::fsync(output.get()) != 0)
        throwFileError("Could not write", path);
}

bool isNewerBuildOf(const Bundle& installed, const Bundle& candidate) {
    // Without an executable's name the path is the folder itself, which fails the test for a
    // regular file below.
    const Path program = candidate.path / candidate.text("CFBundleExecutable").value_or("");
    return candidate.identifier() == installed.identifier() && buildNumber(candidate) > buildNumber(installed) &&
           fs::is_regular_file(program);
}

} // namespace

std::string packBundle(const Path& bundle) {
    std::string package;
    // A directory is listed in no particular order; the set sorts the paths, so the same files
    // give the same package and digest.
    for (const Path& file : std::set<Path>(fs::directory_iterator(bundle), fs::directory_iterator())) {
        const auto content = readFile(file);
        if (!content)
            throwFileError("Could not read", file);
        // Of the permissions only this bit is kept. A 5-byte program named tool becomes the line
        // "5 x tool" followed by its 5 bytes.
        const bool isExecutable = (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
        package += fmt::format("{} {} {}\n", content->size(), isExecutable ? 'x' : '-', file.filename().string());
        package += *content;
    }
    return package;
}

std::vector<PackagedFile> unpack(std::string_view package) {
    std::vector<PackagedFile> files;
    while (!package.empty()) {
        const auto size = parseNumber<std::size_t>(takeField(package, ' '));
        const std::string_view kind = takeField(package, ' ');
        // The name may contain spaces, as it is the last field and runs to the end of the line.
        const std::string_view name = takeField(package, '\n');
        // The header is already taken off here, so the size is compared with the content that is
        // really left. This must come before the prefix of that length is removed.
        if (!size || *size > package.size() || !isPlainName(name))
            throw DecodingError(damagedPackage);
        files.push_back({name, kind == "x", package.substr(0, *size)});
        package.remove_prefix(*size);
    }
    return files;
}

void installUpdate(const Release& release, std::string_view package, const Path& bundle) {
    if (!release.matches(package))
        throw DecodingError(damagedPackage);
    const std::vector<PackagedFile> files = unpack(package);

    // Beside the bundle, because only folders of one file system can change places.
    std::string staging = bundle.parent_path() / ".kelvra-update-XXXXXX";
    // Replaces the six X's in the string itself, so staging names the real folder from here on.
    if (!::mkdtemp(staging.data()))
        throwFileError("Could not write to", bundle.parent_path());
    // The path holds the new files before the swap and the old bundle after it, so one cleanup
    // fits success and failure.
    const Subscription removesWhicheverIsLeft([&] {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    });
    for (const PackagedFile& file : files)
        writeDurably(file, staging);
    // mkdtemp makes a folder that only its owner can enter; the swapped-in bundle must be as open
    // as the one it replaces.
    fs::permissions(staging, fs::status(bundle).permissions());

    // Judges the unpacked files themselves, not the build number that the release states. An equal
    // build is refused too.
    if (!isNewerBuildOf(loadBundle(bundle), loadBundle(staging)))
        throw DecodingError("The downloaded update isn't a newer version of Kelvra.");
    // The exchange is atomic, so the bundle's path leads to either the old or the new folder at
    // every moment.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, bundle.c_str(), RENAME_EXCHANGE) != 0)
        throwFileError("Could not replace", bundle);
}

} // namespace kelvra
