/*
 * Makes a uniquely named folder for a test, writes files into it, removes it at the end, and can
 * set a file's date.
 */
#include "tests/harness/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace kelvra {

TemporaryFolder::TemporaryFolder(const Path& parent) {
    // Not $TMPDIR, because the path of a socket in here must stay short.
    std::string pattern = (parent / "kelvra-test-XXXXXX").string();
    // mkdtemp writes the name it picked into the pattern itself.
    if (!::mkdtemp(pattern.data()))
        throwFileError("Could not create", pattern);
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw for a file system error, which in a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
}

Path TemporaryFolder::write(const Path& relative, std::string_view content) const {
    Path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

void setModificationDate(const Path& file, Date date) {
    // Rounding down keeps the nanoseconds from being negative before 1970: -1.25 becomes -2 s and
    // 750,000,000 ns.
    const double seconds = std::floor(unixSeconds(date));
    const timespec times[] = {
        {.tv_sec = 0, .tv_nsec = UTIME_OMIT},
        {.tv_sec = static_cast<time_t>(seconds), .tv_nsec = static_cast<long>((unixSeconds(date) - seconds) * 1e9)}};
    if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        throwFileError("Could not change the date of", file);
}

} // namespace kelvra
