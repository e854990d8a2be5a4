#include "platform/desktop/AutostartEntry.h"

#include "support/Text.h"

#include <fmt/core.h>

#include <unistd.h>

#include <algorithm>

namespace kelvra {

namespace {

/// The path is escaped twice over: as a quoted argument, and that as a value of the file.
std::string execLine(const Path& program) {
    std::string argument = replacingAll(program.string(), "%", "%%");
    for (const std::string_view reserved : {"\\", "\"", "`", "$"})
        argument = replacingAll(argument, reserved, fmt::format("\\{}", reserved));
    const std::string value =
        replacingAll(replacingAll(replacingAll(argument, "\\", "\\\\"), "\n", "\\n"), "\r", "\\r");
    // Desktops look for the program before they turn "%%" back into "%", and would not find it.
    const std::string_view launcher = value.find('%') == std::string::npos ? "" : "env ";
    return fmt::format("Exec={}\"{}\"", launcher, value);
}

} // namespace

bool AutostartEntry::isEnabled() const {
    const std::string entry = readFile(file_).value_or("");
    const auto lines = split(entry, '\n');
    const auto has = [&](std::string_view line) { return std::ranges::find(lines, line) != lines.end(); };
    return has(execLine(program_)) && !has("Hidden=true") && !has("X-GNOME-Autostart-enabled=false");
}

void AutostartEntry::enable() {
    writeCreatingFolders(file_,
                         fmt::format("[Desktop Entry]\nType=Application\nName={}\n{}\n", name_, execLine(program_)));
}

void AutostartEntry::disable() {
    if (::unlink(file_.c_str()) != 0 && errno != ENOENT)
        throwFileError("Could not remove", file_);
}

} // namespace kelvra
