#include "platform/linux/SysfsFolder.h"

#include "support/Numbers.h"
#include "support/Text.h"

#include <fcntl.h>

#include <array>

namespace kelvra {

bool SysfsFolder::has(std::string_view attribute) const {
    return ::access((path_ / attribute).c_str(), F_OK) == 0;
}

std::vector<int> SysfsFolder::numbers(std::string_view prefix, std::string_view suffix) const {
    std::vector<int> found;
    for (const std::string_view name : entryNames(path_)) {
        if (!name.starts_with(prefix) || !name.substr(prefix.size()).ends_with(suffix))
            continue;
        if (const auto number =
                parseNumber<int>(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size())))
            found.push_back(*number);
    }
    std::ranges::sort(found);
    return found;
}

std::optional<std::string> SysfsFolder::text(std::string_view attribute) {
    auto file = openFiles_.find(attribute);
    if (file == openFiles_.end()) {
        FileDescriptor opened(::open((path_ / attribute).c_str(), O_RDONLY | O_CLOEXEC));
        if (!opened)
            return std::nullopt;
        file = openFiles_.emplace(attribute, std::move(opened)).first;
    }

    std::array<char, 256> buffer;
    const ssize_t count = ::pread(file->second.get(), buffer.data(), buffer.size(), 0);
    if (count < 0) {
        // The device was removed. Should it come back, as some do after sleep, its files are new ones.
        if (errno == ENODEV)
            openFiles_.erase(file);
        return std::nullopt;
    }
    const std::string_view value = trimmed(std::string_view(buffer.data(), count));
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

std::optional<double> SysfsFolder::number(std::string_view attribute) {
    return parseNumber<std::int64_t>(text(attribute).value_or(""));
}

std::optional<std::string> SysfsFolder::constant(std::string_view attribute) const {
    return SysfsFolder(path_).text(attribute);
}

bool SysfsFolder::write(std::string_view attribute, std::int64_t value) const {
    const FileDescriptor file(::open((path_ / attribute).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    return file && writeAll(file.get(), std::to_string(value));
}

} // namespace kelvra
