#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

/// What the user would call a process: an app, a well-known service, a part of the system or a tool.
struct ActivityOwner {
    /// A bundle's path, "known:" and a service's name, a system executable's path, or "tool:" and a tool's name.
    std::string id;
    std::string name;
    /// The bundle whose icon stands for it.
    std::optional<std::string> bundlePath;

    /// Also for the name that stands for a path when the executable is no file, which does not start with "/".
    [[nodiscard]] static ActivityOwner ofExecutable(std::string_view path);

    bool operator==(const ActivityOwner&) const = default;
};

/// Whether the owner with this id comes with the system, so that the user can do little about it.
[[nodiscard]] bool isSystemComponentID(std::string_view id);

} // namespace kelvra
