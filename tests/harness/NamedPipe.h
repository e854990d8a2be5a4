#pragma once

#include "support/Files.h"

#include <thread>

namespace kelvra {

/// A named pipe that nobody writes to. A reader that waits for a writer is let go after two seconds with nothing to
/// read, so that its test fails instead of hanging.
class NamedPipe final {
public:
    explicit NamedPipe(Path path);

    [[nodiscard]] const Path& path() const { return path_; }

private:
    Path path_;
    std::jthread releaser_;
};

} // namespace kelvra
