#pragma once

#include "support/Files.h"

namespace kelvra {

/// A new empty folder, removed with all that is in it.
class TemporaryFolder final {
public:
    /// In /tmp, or in another folder, such as /run for a socket that a daemon with a /tmp of its own must see.
    explicit TemporaryFolder(const Path& parent = "/tmp");
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    [[nodiscard]] const Path& path() const { return path_; }
    [[nodiscard]] Path operator/(const Path& relative) const { return path_ / relative; }
    /// Writes a file, creating the folders on its way, and returns its path.
    Path write(const Path& relative, std::string_view content) const;

private:
    Path path_;
};

/// As if the file had last been written then.
void setModificationDate(const Path& file, Date date);

} // namespace kelvra
