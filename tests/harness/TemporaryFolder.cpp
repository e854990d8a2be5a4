#include "tests/harness/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>

namespace kelvra {

TemporaryFolder::TemporaryFolder() {
    // Not $TMPDIR, because the path of a socket in here must stay short.
    std::string pattern = "/tmp/kelvra-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throwFileError("Could not create", pattern);
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Path TemporaryFolder::write(const Path& relative, std::string_view content) const {
    Path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

} // namespace kelvra
