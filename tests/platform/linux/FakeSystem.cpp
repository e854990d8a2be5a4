/*
 * Builds a small sysfs tree in a temporary folder and tells which of its files have changed. A
 * snapshot from files() is what changesSince() later compares the tree with.
 */
#include "tests/platform/linux/FakeSystem.h"

#include "support/Text.h"

namespace kelvra {

namespace fs = std::filesystem;

void FakeSystem::set(const Path& folder, const Attributes& attributes) const {
    for (const auto& [name, value] : attributes)
        root_.write(folder / name, value + "\n");
}

Path FakeSystem::addChip(int number, const Path& device, const Attributes& attributes, Layout layout) const {
    const std::string entry = "hwmon" + std::to_string(number);
    const Path deviceFolder = root_ / "sys/devices" / device;
    const Path chipFolder = deviceFolder / "hwmon" / entry;
    fs::create_directories(chipFolder);
    fs::create_directories(root_ / "sys/class/hwmon");
    // Both links are relative, so they hold under any temporary root: from hwmon0, "../.." leads
    // up to the device, and from sys/class/hwmon, "../../devices" leads to sys/devices.
    fs::create_directory_symlink("../..", chipFolder / "device");
    fs::create_directory_symlink("../../devices" / device / "hwmon" / entry, root_ / "sys/class/hwmon" / entry);

    const Path& folder = layout == Layout::withChip ? chipFolder : deviceFolder;
    set(folder, attributes);
    return folder;
}

Attributes FakeSystem::files() const {
    Attributes files;
    // Links to folders are not followed, so a chip's file is listed once, under sys/devices, and
    // the device link cannot lead round in circles.
    for (const auto& entry : fs::recursive_directory_iterator(root()))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root())] = trimmed(readFile(entry.path()).value());
    return files;
}

// New and altered files are given by name without their folder; removed ones are not reported.
Attributes FakeSystem::changesSince(const Attributes& earlier) const {
    Attributes changes;
    for (const auto& [path, content] : files())
        if (!earlier.contains(path) || earlier.at(path) != content)
            changes[Path(path).filename()] = content;
    return changes;
}

void addAppleSMCFans(Attributes& smc) {
    for (const char* fan : {"1", "2"}) {
        const Attributes attributes{{"fan2_label", "Right side "}, {"fan2_input", "2000"}, {"fan2_min", "1200"},
                                    {"fan2_max", "6000"},          {"fan2_safe", "0"},     {"fan2_output", "2000"},
                                    {"fan2_manual", "0"}};
        // Position 3 holds the fan's digit, so "fan2_label" becomes "fan1_label" for the first
        // fan.
        for (const auto& [name, value] : attributes)
            smc[std::string(name).replace(3, 1, fan)] = value;
    }
}

} // namespace kelvra
