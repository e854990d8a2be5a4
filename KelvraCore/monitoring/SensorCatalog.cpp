/*
 * Turns SMC keys and HID product names into a category, a name template and a mark for known
 * sensors, by walking constant rule tables from the top. SMC keys are matched whole, character by
 * character, while a HID rule needs its text just somewhere in the lowercased product. What no
 * rule fits still comes back, in category `other` and under its own key or product; a calibration
 * product alone gives nothing. No state is kept between calls.
 */
#include "KelvraCore/monitoring/SensorCatalog.h"

#include "support/Text.h"

namespace kelvra {

namespace {

using enum SensorCategory;

struct Rule {
    std::string_view pattern;
    SensorCategory category;
    std::string_view name;

    [[nodiscard]] SensorCatalog::Classification classification() const { return {category, std::string(name), true}; }
};

/// "?" matches any one character. The first match wins.
constexpr Rule smcRules[] = {
    {"TC0P", cpu, "CPU Proximity"},
    {"TC0D", cpu, "CPU Die #"},
    {"TC0E", cpu, "CPU Die (Virtual)"},
    {"TC0F", cpu, "CPU Die (Filtered)"},
    {"TC0H", cpu, "CPU Heatsink"},
    {"TCXC", cpu, "CPU PECI"},
    {"TCSA", cpu, "CPU System Agent"},
    {"TCGC", gpu, "Integrated GPU"},
    // The dies of a machine with more than one processor, numbered together with the first.
    {"TC?D", cpu, "CPU Die #"},
    {"TC?C", cpu, "CPU Core #"},
    {"Te??", cpu, "CPU Efficiency #"},
    {"Tp??", cpu, "CPU #"},
    {"Tf??", cpu, "CPU #"},
    {"TG0P", gpu, "GPU Proximity"},
    {"TG0D", gpu, "GPU Die"},
    {"TG0H", gpu, "GPU Heatsink"},
    {"TG??", gpu, "GPU #"},
    {"Tg??", gpu, "GPU #"},
    {"TM0P", memory, "Memory Proximity"},
    {"TM?S", memory, "Memory Slot #"},
    {"Tm??", memory, "Memory #"},
    {"TM??", memory, "Memory #"},
    {"TH0?", storage, "SSD #"},
    {"TB0T", battery, "Battery"},
    {"TB?T", battery, "Battery Cell #"},
    {"TPCD", power, "Platform Controller Hub"},
    {"TV??", power, "Voltage Regulator #"},
    {"TW0P", wireless, "Wi-Fi Module"},
    {"TW??", wireless, "Wireless #"},
    {"TA?P", enclosure, "Ambient #"},
    {"TaL?", enclosure, "Airflow Left #"},
    {"TaR?", enclosure, "Airflow Right #"},
    {"TaT?", enclosure, "Airflow Top #"},
    {"Ts?P", enclosure, "Palm Rest #"},
    {"Th?H", enclosure, "Heat Pipe #"},
    {"TI?P", enclosure, "Thunderbolt #"},
    {"TL0P", enclosure, "Display"},
    {"TZ?C", enclosure, "Thermal Zone #"},
};

/// The pattern is a piece of the product name, in lower case. The first match wins.
constexpr Rule hidRules[] = {
    {"nand", storage, "SSD #"},
    {"battery", battery, "Battery #"},
    {"tdie", cpu, "SoC Die #"},
    {"tdev", enclosure, "Logic Board #"},
};

/// Reports a fixed reference value rather than a temperature.
constexpr std::string_view calibrationProduct = "tcal";

bool isContinuationByte(char byte) {
    return (byte & 0xC0) == 0x80;
}

// Walks both texts together and demands that the key end with the pattern: "TC1D" fits "TC?D", but
// "TC1" runs out at the "D" and "TC1DX" has a character left over.
bool matches(std::string_view key, std::string_view pattern) {
    for (const char wanted : pattern) {
        if (key.empty() || (wanted != '?' && wanted != key.front()))
            return false;
        // One step takes a whole UTF-8 character, lead byte and continuation bytes, so that "?"
        // counts a multi-byte character once.
        do
            key.remove_prefix(1);
        while (!key.empty() && isContinuationByte(key.front()));
    }
    return key.empty();
}

} // namespace

// The space in "flt " belongs to the four-character type code. The prefixes take in fixed-point
// types wherever their binary point lies, such as "sp78".
bool SensorCatalog::isTemperatureType(std::string_view dataType) {
    return dataType == "flt " || dataType.starts_with("sp") || dataType.starts_with("fp");
}

std::vector<std::string_view> SensorCatalog::wellKnownSMCKeys() {
    std::vector<std::string_view> keys;
    // A pattern with "?" is no key that could be read. The views stay valid after the return, as
    // they point at string literals.
    for (const Rule& rule : smcRules)
        if (rule.pattern.find('?') == std::string_view::npos)
            keys.push_back(rule.pattern);
    return keys;
}

SensorCatalog::Classification SensorCatalog::classifySMCKey(std::string_view key) {
    for (const Rule& rule : smcRules)
        if (matches(key, rule.pattern))
            return rule.classification();
    return {other, "Sensor " + std::string(key), false};
}

std::optional<SensorCatalog::Classification> SensorCatalog::classifyHIDProduct(std::string_view product) {
    const std::string lowercased = asciiLowercased(product);
    // Tested ahead of the rules, since the fallback at the end would otherwise show it as an
    // unknown sensor.
    if (lowercased.find(calibrationProduct) != std::string::npos)
        return std::nullopt;
    for (const Rule& rule : hidRules)
        if (lowercased.find(rule.pattern) != std::string::npos)
            return rule.classification();
    return Classification{other, std::string(product), false};
}

} // namespace kelvra
