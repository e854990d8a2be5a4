#include "platform/common/ControlGroups.h"

#include "support/Numbers.h"
#include "support/Text.h"

#include <array>

namespace kelvra {

namespace {

/// The mount table writes four characters in octal. The backslash comes last, so that it starts no further escape.
std::string unescaped(std::string_view field) {
    std::string text(field);
    for (const auto& [escape, character] : {std::pair{"\\040", " "}, {"\\011", "\t"}, {"\\012", "\n"}, {"\\134", "\\"}})
        text = replacingAll(text, escape, character);
    return text;
}

} // namespace

std::optional<ControlGroups> ControlGroups::mounted(std::string_view mountInfo) {
    constexpr std::size_t groupField = 3;
    constexpr std::size_t mountPointField = 4;
    for (const std::string_view line : split(mountInfo, '\n'))
        if (line.find(" - cgroup2 ") != std::string_view::npos)
            if (const auto fields = split(line, ' '); fields.size() > mountPointField)
                return ControlGroups(unescaped(fields[mountPointField]), unescaped(fields[groupField]));
    return std::nullopt;
}

ControlGroups::ControlGroups(const Path& mountPoint, std::string mountedGroup)
    : tree_(mountPoint), mountedGroup_(std::move(mountedGroup)) {
    if (!mountedGroup_.ends_with('/'))
        mountedGroup_ += '/';
}

std::vector<CPKCoalitionInfo> ControlGroups::list() {
    // Without recursion, since any user may nest groups in their own branch as deep as they like.
    std::vector<CPKCoalitionInfo> leaves;
    std::vector<std::string> parents{"."};
    paths_.clear();
    while (!parents.empty()) {
        const std::string parent = std::move(parents.back());
        parents.pop_back();
        tree_.forEachFolder(parent, [&](const std::string& name) {
            std::string path = parent;
            path.append(1, '/').append(name);
            const auto status = tree_.status(path);
            if (!status)
                return;
            if (!isLeaf(path, *status)) {
                parents.push_back(std::move(path));
                return;
            }
            paths_[status->st_ino] = path;
            const auto taskCount = static_cast<std::uint32_t>(members(status->st_ino).size());
            leaves.push_back({.coalitionID = status->st_ino, .taskCount = taskCount});
        });
    }
    return leaves;
}

std::optional<std::uint64_t> ControlGroups::cpuMicroseconds(std::uint64_t id) const {
    const auto path = paths_.find(id);
    if (path == paths_.end())
        return std::nullopt;
    std::array<char, 64> buffer;
    const std::string_view statistics = tree_.head(path->second + "/cpu.stat", buffer);
    return statistics.starts_with("usage_usec ") ? numberAt(statistics, 1) : std::nullopt;
}

std::vector<std::int32_t> ControlGroups::members(std::uint64_t id) const {
    const auto path = paths_.find(id);
    if (path == paths_.end())
        return {};
    const std::string lines = tree_.content(path->second + "/cgroup.procs");
    std::vector<std::int32_t> pids;
    for (const std::string_view line : split(lines, '\n'))
        if (const auto pid = parseNumber<std::int32_t>(line))
            pids.push_back(*pid);
    return pids;
}

std::uint64_t ControlGroups::idOf(std::string_view membership) const {
    const std::string prefix = "0::" + mountedGroup_;
    for (const std::string_view line : split(membership, '\n')) {
        if (!line.starts_with(prefix) || line == prefix)
            continue;
        // A group outside this process's namespace is written with "..", and would lead out of the tree.
        const std::string path(line.substr(prefix.size()));
        if (const auto status = tree_.status(path); status && *Path(path).begin() != ".." && isLeaf(path, *status))
            return status->st_ino;
    }
    return 0;
}

bool ControlGroups::isLeaf(const std::string& path, const struct stat& status) const {
    // A folder has two links and one for each folder in it, which spares listing a leaf's dozens of files. File systems
    // that do not count report one.
    if (status.st_nlink >= 2)
        return status.st_nlink == 2;
    bool hasChild = false;
    tree_.forEachFolder(path, [&](const std::string&) { hasChild = true; });
    return !hasChild;
}

} // namespace kelvra
