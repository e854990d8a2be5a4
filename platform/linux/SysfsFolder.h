#pragma once

#include "support/FileDescriptor.h"
#include "support/Files.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra {

/// The attributes of one device. Those that were read stay open, so that reading one again is a single system call.
/// For one thread at a time.
class SysfsFolder final {
public:
    explicit SysfsFolder(Path path) : path_(std::move(path)) {}

    [[nodiscard]] const Path& path() const { return path_; }
    [[nodiscard]] bool has(std::string_view attribute) const;
    /// The N of all entries named `<prefix>N<suffix>`, ascending.
    [[nodiscard]] std::vector<int> numbers(std::string_view prefix, std::string_view suffix) const;

    /// Without the white space around it. Empty when the attribute is missing, blank or fails to read.
    [[nodiscard]] std::optional<std::string> text(std::string_view attribute);
    [[nodiscard]] std::optional<double> number(std::string_view attribute);
    /// For what never changes: as `text`, but nothing stays open.
    [[nodiscard]] std::optional<std::string> constant(std::string_view attribute) const;

    /// False when the driver refuses. Never creates a file.
    [[nodiscard]] bool write(std::string_view attribute, std::int64_t value) const;

private:
    Path path_;
    std::map<std::string, FileDescriptor, std::less<>> openFiles_;
};

} // namespace kelvra
