#include "platform/linux/LinuxFacts.h"

#include "platform/linux/SysfsFolder.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/core.h>

#include <sys/utsname.h>

namespace kelvra {

namespace {

utsname kernel() {
    utsname names{};
    ::uname(&names);
    return names;
}

/// The value in the first line that reads `<name><separator><value>`.
std::optional<std::string> field(const Path& file, std::string_view name, char separator) {
    const std::string content = readFile(file).value_or("");
    for (const std::string_view line : split(content, '\n')) {
        const std::size_t middle = line.find(separator);
        if (middle != std::string_view::npos && trimmed(line.substr(0, middle)) == name)
            return std::string(trimmed(line.substr(middle + 1), " \t\""));
    }
    return std::nullopt;
}

/// A processor with two kinds of cores has a counter unit for each, which lists its cores as in "0-3,8".
std::optional<std::int32_t> coreCount(const Path& root, std::initializer_list<std::string_view> counterUnits) {
    for (const std::string_view unit : counterUnits) {
        const auto list = SysfsFolder(root / "sys/bus/event_source/devices" / unit).constant("cpus");
        if (!list)
            continue;
        std::int32_t count = 0;
        for (const std::string_view range : split(*list, ',')) {
            const auto ends = split(range, '-');
            const auto first = parseNumber<std::uint16_t>(ends.front());
            const auto last = parseNumber<std::uint16_t>(ends.back());
            count += first && last ? *last - *first + 1 : 0;
        }
        return count;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> LinuxFacts::sysctlBytes(std::string_view name) const {
    if (name == "hw.model") {
        const SysfsFolder sysfs(root_ / "sys");
        const auto product = sysfs.constant("class/dmi/id/product_name");
        return product ? product : sysfs.constant("firmware/devicetree/base/model");
    }
    if (name == "machdep.cpu.brand_string")
        return field(root_ / "proc/cpuinfo", "model name", ':');
    return std::nullopt;
}

std::optional<std::int32_t> LinuxFacts::sysctlInt(std::string_view name) const {
    const auto performance = coreCount(root_, {"cpu_core", "apple_firestorm_pmu", "apple_avalanche_pmu"});
    const auto efficiency = coreCount(root_, {"cpu_atom", "apple_icestorm_pmu", "apple_blizzard_pmu"});
    if (name == "hw.nperflevels")
        return performance && efficiency ? 2 : 1;
    if (name == "hw.perflevel0.logicalcpu")
        return performance;
    return name == "hw.perflevel1.logicalcpu" ? efficiency : std::nullopt;
}

std::string LinuxFacts::architecture() const {
    return kernel().machine;
}

int LinuxFacts::processorCount() const {
    return static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
}

std::uint64_t LinuxFacts::physicalMemoryBytes() const {
    return static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
}

std::string LinuxFacts::operatingSystemVersion() const {
    const std::string linuxVersion = fmt::format("Linux {}", kernel().release);
    const auto distribution = field(root_ / "etc/os-release", "PRETTY_NAME", '=');
    return distribution ? fmt::format("{}, {}", *distribution, linuxVersion) : linuxVersion;
}

} // namespace kelvra
