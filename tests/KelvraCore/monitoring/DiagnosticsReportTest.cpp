/*
 * Builds the diagnostics text from scripted hardware and compares it with the expected layout,
 * once as a whole and then section by section. A monitor reads the simulated SMC, registry and
 * system facts, and the report turns its readings into aligned lines. Tests that need other
 * answers swap a single source and pass the rest through. Since the text is compared literally, a
 * change of spacing, rounding or wording in the report has to be made here too.
 */
#include "KelvraCore/monitoring/DiagnosticsReport.h"

#include "tests/KelvraCore/monitoring/ScriptedHardware.h"

namespace kelvra {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using DiagnosticsReportTest = ScriptedHardware;

TEST_F(DiagnosticsReportTest, HasEverySectionInItsLayout) {
    mac.set("thermal=fair");
    // The target that is not a number appears as "?" in the fan's line but as nan with its bytes
    // in the key table. F1Mx is left out, so the second fan has no known limits and shows its
    // current 1800 as the maximum.
    smc.set({{"F0Ac", 998.9}, {"F0Mn", 900}, {"F0Mx", 6000}, {"F0Tg", NAN}, {"F1Ac", 1800}, {"PSTR", 12.34}});
    smc.set({{"TC0P", 105}, {"TA0Z", 45.3}, {"Tp01", 50}});
    smc.keys["FNum"] = {"ui8 ", {2}};
    smc.keys["F0Md"] = {"ui8 ", {1}};
    // Two bytes of a type without a numeric value: the key table shows "?" and still prints the
    // bytes.
    smc.keys["F0ID"] = {"{fds", {0xAB, 1}};
    // This key appears neither among the sensors nor in the key table.
    smc.keys["TSkp"] = {"ui8 ", {40}};
    // A refused key keeps its row in the key table with "?" and no bytes, but Tp01 is missing from
    // the sensors.
    smc.refusals = {{"read Tp01", 1}, {"read F1Mn", 1}};
    smc.set({{"F1Mn", 0}});
    HardwareMonitor monitor = makeMonitor();
    // The two settings test the label column: "Unit °" is padded by characters and not by its
    // UTF-8 bytes, and a label too long for the column is followed by one space. Fan speeds are
    // cut off, 998.9 to 998, whereas the key table rounds to two decimals. Raw bytes are printed
    // for fan keys only, in stored order: 1800 as a float is 44e10000 and appears as 00 00 e1 44.
    EXPECT_EQ(DiagnosticsReport::make(monitor, "1.0 (7)", {{"Unit °", "celsius"}, {"A very long label", "on"}},
                                      {"first", "second"}, clock.now()),
              R"(## Kelvra diagnostics
Created:         2026-12-21T12:00:00Z
Kelvra:          1.0 (7)
Unit °:          celsius
A very long label: on

## Mac
Model:           SimulatedBare1,1
Chip:            Simulated chip
Architecture:    arm64
Cores:           14 (10 performance, 4 efficiency)
Memory:          16 GB
macOS:           Version 14.5 (simulated)
Thermal state:   fair
SMC:             available

## Fans (2)
0 Fan 1: 998 rpm (min 900, max 6000, target ?, manual)
1 Fan 2: 1800 rpm (min 0, max 1800, auto, limits unknown)

## Sensors (2, 1 unidentified)
cpu        CPU Proximity                smc.TC0P                    105.0 °C
other      (unidentified)               smc.TA0Z                     45.3 °C

## Power
System:          12.3 W
Battery:         none

## SMC fan and temperature keys
Tp01  flt           ?
TC0P  flt      105.00
TA0Z  flt       45.30
FNum  ui8        2.00  02
F1Mn  flt           ?
F1Ac  flt     1800.00  00 00 e1 44
F0Tg  flt         nan  00 00 c0 7f
F0Mx  flt     6000.00  00 80 bb 45
F0Mn  flt      900.00  00 00 61 44
F0Md  ui8        1.00  01
F0ID  {fds          ?  ab 01
F0Ac  flt      998.90  9a b9 79 44

## Recent log
first
second

## Privacy
This report has no serial number, user name, file paths or list of apps.
)");
}

TEST_F(DiagnosticsReportTest, SaysWhatIsMissing) {
    smc.openFailure = driverError;
    HardwareMonitor monitor = makeMonitor();
    // Makes a new report at each call, so the same monitor can be asked again after the SMC has
    // changed.
    const auto report = [&] { return DiagnosticsReport::make(monitor, std::nullopt, {}, {}, clock.now()); };
    for (const char* text :
         {"Kelvra:          unknown\n\n", "SMC:             not available\n", "## Fans (0)\nnone reported\n",
          "System:          not reported\n", "keys\nSMC not readable\n\n## Privacy\n"})
        EXPECT_THAT(report(), HasSubstr(text));
    // The SMC now opens but has no keys, which the report must tell apart from an SMC that could
    // not be read.
    smc.openFailure.reset();
    EXPECT_THAT(report(), HasSubstr("keys\nno fan or temperature keys\n"));
}

TEST_F(DiagnosticsReportTest, NamesTheArchitectureThatTheSystemReports) {
    // The simulated Mac's facts, but for those of another kind of machine.
    struct OtherMachine final : SystemFacts {
        explicit OtherMachine(const SystemFacts& mac) : mac(mac) {}
        std::optional<std::string> sysctlBytes(std::string_view name) const override { return mac.sysctlBytes(name); }
        // Without these numbers the report cannot split the cores by kind, so it prints a plain 8.
        std::optional<std::int32_t> sysctlInt(std::string_view) const override { return std::nullopt; }
        std::string architecture() const override { return "x86_64"; }
        int processorCount() const override { return 8; }
        std::uint64_t physicalMemoryBytes() const override { return mac.physicalMemoryBytes(); }
        std::string operatingSystemVersion() const override { return "Debian 12, Linux 6.1.0"; }
        const SystemFacts& mac;
    };
    const Hardware rest = mac.hardware();
    OtherMachine facts(rest.facts);
    // Takes each source by hand because only the facts are replaced. They are declared before the
    // monitor, so they are destroyed after it.
    HardwareMonitor monitor({smc, rest.hid, rest.registry, rest.thermalPressure, facts}, clock);
    // The expected text begins and ends with a line break, so it matches whole lines that follow
    // each other directly.
    EXPECT_THAT(DiagnosticsReport::make(monitor, "1", {}, {}, clock.now()), HasSubstr(R"(
Architecture:    x86_64
Cores:           8
Memory:          16 GB
macOS:           Debian 12, Linux 6.1.0
)"));
}

TEST_F(DiagnosticsReportTest, DescribesTheBattery) {
    // The default machine reports no battery, so the simulation is switched to a laptop before the
    // monitor is made.
    mac.reset(SimulatedModel::laptop);
    HardwareMonitor monitor = makeMonitor();
    const auto report = [&] { return DiagnosticsReport::make(monitor, "1", {}, {}, clock.now()); };
    EXPECT_THAT(report(), HasSubstr(R"(
Battery health:  93% (normal)
Cycles:          187 of 1000
Charge:          78%, charging, plugged in
Battery power:   +30.8 W
Adapter:         96 W
)"));
    mac.set("power=battery");
    // The change happens behind the monitor's back, so the battery has to be invalidated for the
    // next report to read it again.
    monitor.invalidateBattery();
    // Nothing may follow 78% once the power is unplugged, and the empty line after the battery
    // power shows that the adapter's line is gone.
    EXPECT_THAT(report(), ContainsRegex("78%\nBattery power:   -[0-9.]+ W\n\n"));
}

TEST_F(DiagnosticsReportTest, ListsEachBatteryAndWhatIsNotKnownOfIt) {
    // Answers every request with the same dictionary, whatever name is asked for. The monitor
    // reads from this very object, so assigning to its battery changes the next reading.
    struct Registry final : DeviceRegistry {
        std::optional<PropertyDictionary> properties(std::string_view) override { return battery; }
        PropertyDictionary battery;
    } registry;
    const Hardware rest = mac.hardware();
    HardwareMonitor monitor({smc, rest.hid, registry, rest.thermalPressure, rest.facts}, clock);
    const auto report = [&](PropertyDictionary battery) {
        registry.battery = std::move(battery);
        // Without this, a report could still show the battery of the previous call.
        monitor.invalidateBattery();
        return DiagnosticsReport::make(monitor, "1", {}, {}, clock.now());
    };
    const PropertyDictionary answering{{"DesignCapacity", 5000},
                                       {"AppleRawMaxCapacity", 4500},
                                       {"AppleRawCurrentCapacity", 3330},
                                       {"CycleCount", 212},
                                       {"Voltage", 12000},
                                       {"Amperage", -700}};
    // BAT0 comes out as 3330 / 4500 = 74% charge, 4500 / 5000 = 90% health and 12 V * -0.7 A =
    // -8.4 W. The battery as a whole gets one line saying that it does not respond, in place of
    // health, cycles and charge.
    EXPECT_THAT(report({{"NotResponding", true},
                        {"ExternalConnected", true},
                        {"AdapterDetails", PropertyDictionary{{"Watts", 96}}},
                        {"Batteries", PropertyDictionary{{"BAT0", answering},
                                                         {"BAT1", PropertyDictionary{{"NotResponding", true}}}}}}),
                HasSubstr(R"(
Battery:         not responding, plugged in
Adapter:         96 W
BAT0:            74%, health 90%, 212 cycles, -8.4 W
BAT1:            not responding

)"));
    // The health cannot be worked out without a full capacity, but the reported failure still
    // decides the condition in brackets. A part without voltage and current has no power at the
    // end of its line.
    EXPECT_THAT(report({{"DesignCapacity", 5000},
                        {"PermanentFailureStatus", 1},
                        {"Batteries", PropertyDictionary{{"BAT0", PropertyDictionary{{"DesignCapacity", 5000}}}}}}),
                HasSubstr(R"(
Battery health:  unknown (serviceRecommended)
Cycles:          not reported
Charge:          unknown
BAT0:            charge unknown, health unknown, cycles not reported

)"));
    // With neither a capacity nor a failure there is no condition either, so the brackets are left
    // out.
    EXPECT_THAT(report({{"DesignCapacity", 5000}}), HasSubstr("\nBattery health:  unknown\n"));
}

} // namespace
} // namespace kelvra
