#pragma once

#include "tests/harness/TemporaryFolder.h"

#include <map>

namespace kelvra {

using Attributes = std::map<std::string, std::string>;

/// The root of a file system with a sysfs, laid out as the kernel does.
class FakeSystem final {
public:
    enum class Layout { withChip, withDevice };

    [[nodiscard]] const Path& root() const { return root_.path(); }

    /// Writes files into a folder below the root.
    void set(const Path& folder, const Attributes& attributes) const;
    /// Adds the class's entry of that number for a device below /sys/devices, and returns its attributes' folder.
    Path addChip(int number, const Path& device, const Attributes& attributes, Layout layout = Layout::withChip) const;
    void addSupply(const Path& name, const Attributes& attributes) const {
        set("sys/class/power_supply" / name, attributes);
    }

    /// The content of every file, by its path below the root.
    [[nodiscard]] Attributes files() const;
    /// The names and contents of the files that differ from those.
    [[nodiscard]] Attributes changesSince(const Attributes& earlier) const;

private:
    TemporaryFolder root_;
};

/// The two fans of an Intel Mac, as applesmc names their attributes, added to the chip's.
void addAppleSMCFans(Attributes& smc);

} // namespace kelvra
