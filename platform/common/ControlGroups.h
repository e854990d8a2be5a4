#pragma once

#include "platform/ProcessTable.h"
#include "platform/common/KernelFolder.h"

#include <unordered_map>
#include <vector>

namespace kelvra {

/// The cgroup v2 tree as coalitions. Only its leaves count, since a parent's CPU time includes its children's, and the
/// root never does. A group's id is its inode number, which the kernel does not use twice.
class ControlGroups final {
public:
    /// From the text of /proc/self/mountinfo. Empty where cgroup v2 is not mounted.
    [[nodiscard]] static std::optional<ControlGroups> mounted(std::string_view mountInfo);

    /// Walks the tree. `cpuMicroseconds` and `members` know the groups of the latest walk.
    [[nodiscard]] std::vector<CPKCoalitionInfo> list();
    [[nodiscard]] std::optional<std::uint64_t> cpuMicroseconds(std::uint64_t id) const;
    /// A member that this process cannot see has the pid 0.
    [[nodiscard]] std::vector<std::int32_t> members(std::uint64_t id) const;
    /// From the text of /proc/PID/cgroup. 0 when that names no leaf.
    [[nodiscard]] std::uint64_t idOf(std::string_view membership) const;

private:
    ControlGroups(const Path& mountPoint, std::string mountedGroup);

    [[nodiscard]] bool isLeaf(const std::string& path, const struct stat& status) const;

    KernelFolder tree_;
    /// The group at the mount point, ending in a slash: "/" unless only a branch is mounted.
    std::string mountedGroup_;
    std::unordered_map<std::uint64_t, std::string> paths_;
};

} // namespace kelvra
