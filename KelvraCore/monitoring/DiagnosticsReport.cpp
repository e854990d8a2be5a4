/*
 * Turns one snapshot of the machine into plain text, in titled sections of labelled rows. `make`
 * passes a single ReportText through the write functions, so the order of its calls is the order
 * of the text. Fans, sensors and power come from the snapshot, the Mac section asks the system
 * facts directly, and the key dump opens an SMC connection of its own. A missing value becomes a
 * word such as "unknown" or is left out, and an SMC error during the dump ends as text in that
 * section.
 */
#include "KelvraCore/monitoring/DiagnosticsReport.h"

#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "KelvraCore/monitoring/SensorCatalog.h"
#include "smc/SMCConnection.h"
#include "smc/SMCError.h"
#include "support/Text.h"
#include "support/locale/NumberTexts.h"

#include <fmt/format.h>

namespace kelvra {

namespace {

// Counts characters rather than bytes, so that a name with accents still lines up. The minimum
// keeps the unsigned subtraction from wrapping around: a text longer than the width gets no spaces
// and is not cut.
std::string padded(std::string_view text, std::size_t width) {
    return std::string(text).append(width - std::min(width, characterCount(text)), ' ');
}

class ReportText final {
public:
    void section(std::string_view title) {
        // The blank line goes before a heading, so the report neither starts nor ends with one.
        text_ += text_.empty() ? "## " : "\n## ";
        line(title);
    }
    void line(std::string_view content) { text_.append(content).push_back('\n'); }
    void row(const std::string& label, std::string_view value) {
        // The colon counts towards the 16 characters: "Chip:" gets 11 spaces and one more from the
        // format, so its value starts in column 18. A longer label pushes its value to the right.
        line(fmt::format("{} {}", padded(label + ':', 16), value));
    }

    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string sysctlString(const SystemFacts& facts, std::string_view name) {
    const auto bytes = facts.sysctlBytes(name);
    if (!bytes || bytes->empty())
        return "unknown";
    // The value ends at its first NUL. Without one, `find` gives npos and `substr` takes all the
    // bytes.
    return std::string(trimmed(validUTF8(bytes->substr(0, bytes->find('\0'))), " \t"));
}

std::string coreSummary(const SystemFacts& facts) {
    const auto performance = facts.sysctlInt("hw.perflevel0.logicalcpu");
    const auto efficiency = facts.sysctlInt("hw.perflevel1.logicalcpu");
    // An empty optional compares as less than 1, so a machine that does not know the key gets the
    // plain count.
    if (facts.sysctlInt("hw.nperflevels") > 1 && performance && efficiency)
        return fmt::format("{} ({} performance, {} efficiency)", facts.processorCount(), *performance, *efficiency);
    return std::to_string(facts.processorCount());
}

/// In powers of 1024, with more fraction digits for the larger units and no trailing zeros: "16 GB", "15.52 GB".
std::string memoryText(std::uint64_t bytes) {
    constexpr std::array units{"KB", "MB", "GB", "TB"};
    double amount = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // The bound on the unit keeps the index inside the array, so very large amounts stay in TB.
    for (; amount >= 1024 && unit + 1 < std::ssize(units); ++unit)
        amount /= 1024;
    int digits = std::min(unit, 2);
    // Zeros are dropped from the rounded number, not from the text. 16 GB gives 1600, then 160,
    // then no digits are left; 15.52 gives 1552, which ends in 2 and keeps both digits.
    for (auto steps = roundedToInteger(amount * std::pow(10, digits)); digits > 0 && steps % 10 == 0; steps /= 10)
        --digits;
    return fmt::format("{} {}", decimalText(amount, digits), units[unit]);
}

void writeMac(ReportText& report, const HardwareMonitor& monitor) {
    const SystemFacts& facts = monitor.hardware().facts;
    report.section("Mac");
    report.row("Model", sysctlString(facts, "hw.model"));
    report.row("Chip", sysctlString(facts, "machdep.cpu.brand_string"));
    report.row("Architecture", facts.architecture());
    report.row("Cores", coreSummary(facts));
    report.row("Memory", memoryText(facts.physicalMemoryBytes()));
    report.row("macOS", facts.operatingSystemVersion());
    report.row("Thermal state", rawValue(monitor.hardware().thermalPressure.state()));
    report.row("SMC", monitor.hasSMC() ? "available" : "not available");
}

std::string rpmText(double rpm) {
    // Infinity and NaN have no integer to convert to, so they are caught first. The fraction is
    // cut off, not rounded: 1999.7 gives 1999.
    return std::isfinite(rpm) ? std::to_string(roundedToInteger(std::trunc(rpm))) : "?";
}

void writeFans(ReportText& report, const std::vector<FanStatus>& fans) {
    report.section(fmt::format("Fans ({})", fans.size()));
    if (fans.empty())
        report.line("none reported");
    for (const FanStatus& fan : fans)
        report.line(fmt::format("{} {}: {} rpm (min {}, max {}{}, {}{})", fan.index, fan.name, rpmText(fan.currentRPM),
                                rpmText(fan.minimumRPM), rpmText(fan.maximumRPM),
                                fan.targetRPM ? ", target " + rpmText(*fan.targetRPM) : "",
                                fan.isManual ? "manual" : "auto", fan.hasKnownLimits ? "" : ", limits unknown"));
}

void writeSensors(ReportText& report, std::vector<SensorReading> readings) {
    // The readings came by value, so sorting leaves the snapshot's own order alone. Equal ones
    // keep that order.
    std::ranges::stable_sort(readings, SensorReading::displayOrder);
    const auto unidentified =
        std::ranges::count_if(readings, [](const auto& reading) { return !reading.sensor.isIdentified; });
    report.section(fmt::format("Sensors ({}, {} unidentified)", readings.size(), unidentified));
    for (const auto& [sensor, celsius] : readings)
        report.line(fmt::format("{} {} {} {:6.1f} °C", padded(rawValue(sensor.category), 10),
                                padded(sensor.isIdentified ? sensor.name : "(unidentified)", 28), padded(sensor.id, 26),
                                celsius));
}

std::string percentOrUnknown(std::optional<double> fraction) {
    return fraction ? fmt::format("{}%", roundedToInteger(*fraction * 100)) : "unknown";
}

// The condition decides: without it the health is not shown, while a condition without a health
// gives "unknown" before the brackets.
std::string healthText(const BatteryInfo& battery) {
    const auto condition = battery.condition();
    return condition ? fmt::format("{} ({})", percentOrUnknown(battery.health()), rawValue(*condition)) : "unknown";
}

std::string partText(const BatteryPart& part) {
    if (!part.isResponding)
        return "not responding";
    // The charge has no label in front of it, so its absence has to be spelled out. The power
    // carries its sign even when positive, as in "+12.3 W".
    return fmt::format("{}, health {}, {}{}", part.charge ? percentOrUnknown(part.charge) : "charge unknown",
                       percentOrUnknown(part.health),
                       part.cycleCount ? fmt::format("{} cycles", *part.cycleCount)
                                       : std::string("cycles not reported"),
                       part.power ? fmt::format(", {:+.1f} W", *part.power) : "");
}

void writeBattery(ReportText& report, const BatteryInfo& battery) {
    const std::string_view plug = battery.isPluggedIn ? ", plugged in" : "";
    if (battery.isResponding) {
        report.row("Battery health", healthText(battery));
        report.row("Cycles", battery.cycleCount ? fmt::format("{} of {}", *battery.cycleCount, battery.ratedCycles)
                                                : "not reported");
        report.row("Charge", fmt::format("{}{}{}", percentOrUnknown(battery.charge),
                                         battery.isCharging ? ", charging" : "", plug));
    } else {
        report.row("Battery", fmt::format("not responding{}", plug));
    }
    // Stands outside the branch above, so a battery that is not responding still gets this row if
    // it has a power value.
    if (const auto watts = battery.power())
        report.row("Battery power", fmt::format("{:+.1f} W", *watts));
    if (battery.adapterWatts)
        report.row("Adapter", fmt::format("{} W", *battery.adapterWatts));
    for (const BatteryPart& part : battery.parts)
        report.row(part.name, partText(part));
}

void writePower(ReportText& report, const HardwareSnapshot& snapshot) {
    report.section("Power");
    report.row("System", snapshot.systemPower ? fmt::format("{:.1f} W", *snapshot.systemPower) : "not reported");
    if (snapshot.battery)
        writeBattery(report, *snapshot.battery);
    else
        report.row("Battery", "none");
}

// Catches the error itself, because one that reached `smcKeyDump` would replace the whole dump.
// Here a failed read costs just this key's bytes.
std::string rawBytesColumn(SMCConnection& smc, SMCKey key) {
    try {
        return fmt::format("  {:02x}", fmt::join(smc.read(key).bytes, " "));
    } catch (const SMCError&) {
        return "";
    }
}

/// Empty for a key that is about neither a fan nor a temperature.
std::optional<std::string> keyLine(SMCConnection& smc, SMCKey key) {
    const std::string name = key.name();
    const bool isFanKey = name.starts_with('F');
    // The name is tested first, which spares the SMC a question about the other keys. The key must
    // be known to exist before its information is asked for below.
    if (!(isFanKey || name.starts_with('T')) || !smc.contains(key))
        return std::nullopt;
    const std::string type = smc.info(key).dataType;
    // Fan keys are listed whatever their type, the others just with a temperature type.
    if (!isFanKey && !SensorCatalog::isTemperatureType(type))
        return std::nullopt;
    const auto value = smc.number(key);
    return fmt::format("{}  {}  {:>9}{}", name, padded(type, 4), value ? fmt::format("{:.2f}", *value) : "?",
                       isFanKey ? rawBytesColumn(smc, key) : "");
}

// Lines are collected before they are joined, so an SMC error while connecting, listing or looking
// up a key discards them all for the one sentence.
std::string smcKeyDump(SMCService& service) {
    try {
        SMCConnection smc(service);
        std::vector<std::string> lines;
        for (const SMCKey key : smc.allKeys())
            if (auto line = keyLine(smc, key))
                lines.push_back(std::move(*line));
        return lines.empty() ? "no fan or temperature keys" : fmt::format("{}", fmt::join(lines, "\n"));
    } catch (const SMCError&) {
        return "SMC not readable";
    }
}

} // namespace

std::string DiagnosticsReport::make(HardwareMonitor& monitor, const std::optional<std::string>& appVersion,
                                    const std::vector<Detail>& details, const std::vector<std::string>& log, Date now) {
    // Taken once and first, so that fans, sensors and power describe the same sample.
    const HardwareSnapshot snapshot = monitor.snapshot(now);
    ReportText report;
    report.section("Kelvra diagnostics");
    report.row("Created", iso8601Text(now));
    report.row("Kelvra", appVersion.value_or("unknown"));
    for (const auto& [label, value] : details)
        report.row(label, value);

    writeMac(report, monitor);
    writeFans(report, snapshot.fans);
    writeSensors(report, snapshot.readings);
    writePower(report, snapshot);

    report.section("SMC fan and temperature keys");
    report.line(smcKeyDump(monitor.hardware().smc));
    if (!log.empty())
        report.section("Recent log");
    for (const std::string& line : log)
        report.line(line);
    report.section("Privacy");
    // Details and log lines are copied in unchanged, so this sentence holds only as far as the
    // caller keeps to it, and a new row must keep to it too.
    report.line("This report has no serial number, user name, file paths or list of apps.");
    return report.text();
}

} // namespace kelvra
