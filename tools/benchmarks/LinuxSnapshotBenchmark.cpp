/*
 * Times a snapshot of the hardware through the Linux code, with a temporary folder in place of the
 * machine's own sysfs. The folder is filled once, and the monitor discovers its sensors before the
 * timed loop starts. Each pass then moves a manual clock on by a second and takes a snapshot,
 * which has to hold as many readings as were discovered.
 */
#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/linux/LinuxHardware.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>

namespace kelvra {
namespace {

/// A laptop's sysfs as its drivers lay it out: a processor, a drive, an ACPI thermal zone, a battery and an adapter.
void buildLaptop(const TemporaryFolder& root) {
    // Writes the attributes into the chip's folder below its device, then adds the two links by
    // which sysfs joins them: from chip to device, and from the class folder to the chip.
    const auto addChip = [&](int number, const Path& device,
                             const std::vector<std::pair<std::string, std::string>>& attributes) {
        const std::string entry = fmt::format("hwmon{}", number);
        const Path folder = root / "sys/devices" / device / "hwmon" / entry;
        for (const auto& [name, value] : attributes)
            root.write(folder / name, value + "\n");
        // A relative target counts from the folder that holds the link. From
        // coretemp.0/hwmon/hwmon2, two steps up end at coretemp.0. The link comes after the
        // attributes, whose writing makes the folder.
        std::filesystem::create_directory_symlink("../..", folder / "device");
        std::filesystem::create_directories(root / "sys/class/hwmon");
        std::filesystem::create_directory_symlink("../../devices" / device / "hwmon" / entry,
                                                  root / "sys/class/hwmon" / entry);
    };
    addChip(0, "virtual/thermal/thermal_zone0", {{"name", "acpitz"}, {"temp1_input", "41000"}});
    // hwmon gives temperatures in thousandths of a degree, so 38850 stands for 38.85 °C.
    addChip(1, "pci0000:00/0000:00:1d.0/0000:04:00.0/nvme/nvme0",
            {{"name", "nvme"}, {"temp1_input", "38850"}, {"temp1_label", "Composite"}});
    addChip(2, "platform/coretemp.0",
            {{"name", "coretemp"},
             {"temp1_input", "52000"},
             {"temp1_label", "Package id 0"},
             {"temp2_input", "50000"},
             {"temp2_label", "Core 0"},
             {"temp3_input", "51000"},
             {"temp3_label", "Core 1"},
             {"temp4_input", "49000"},
             {"temp4_label", "Core 2"},
             {"temp5_input", "53000"},
             {"temp5_label", "Core 3"}});
    const Path supplies = root / "sys/class/power_supply";
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"type", "Mains"}, {"online", "1"}})
        root.write(supplies / "AC" / name, value + "\n");
    // Volts, watts and watt-hours are in millionths here: 12610000 is 12.61 V. The values agree
    // with each other, as 30.2 of 51.3 Wh is 58.9 %, beside a capacity of 58.
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"type", "Battery"},
                                                          {"present", "1"},
                                                          {"status", "Charging"},
                                                          {"technology", "Li-ion"},
                                                          {"cycle_count", "212"},
                                                          {"voltage_min_design", "11550000"},
                                                          {"voltage_now", "12610000"},
                                                          {"power_now", "21040000"},
                                                          {"energy_full_design", "57000000"},
                                                          {"energy_full", "51300000"},
                                                          {"energy_now", "30200000"},
                                                          {"capacity", "58"},
                                                          {"capacity_level", "Normal"},
                                                          {"model_name", "5B10W13930"},
                                                          {"manufacturer", "SMP"},
                                                          {"serial_number", " 1234"}})
        root.write(supplies / "BAT0" / name, value + "\n");
}

/// One a second, so that every fifth reads the battery, as while the window is closed.
void takeLinuxSnapshot(benchmark::State& state) {
    // Declared first, so that the folder outlives the hardware that reads from it.
    const TemporaryFolder root;
    buildLaptop(root);
    ManualClock clock;
    LinuxHardware hardware(root.path(), clock);
    HardwareMonitor monitor(hardware.interfaces(), clock);
    const std::size_t sensorCount = monitor.discover().size();
    for (auto _ : state) {
        clock.advance(1s);
        // The check below wants a battery in each snapshot, also in those between two battery
        // readings, so the monitor has to carry the last one over.
        const HardwareSnapshot snapshot = monitor.snapshot(clock.now());
        if (snapshot.readings.size() != sensorCount || !snapshot.battery || !snapshot.battery->isResponding)
            state.SkipWithError("A sensor or the battery was not read");
    }
    state.counters["sensors"] = static_cast<double>(sensorCount);
}

BENCHMARK(takeLinuxSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvra
