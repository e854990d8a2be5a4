/*
 * Checks which category and name pattern the catalogue gives to SMC keys and HID product names,
 * with keys that more than one rule could claim.
 */
#include "KelvraCore/monitoring/SensorCatalog.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

using enum SensorCategory;
using Classification = SensorCatalog::Classification;

TEST(SensorCatalog, TheFirstRuleThatMatchesAKeyWins) {
    // Case matters: "Th0H" is a heat pipe, "TH0H" an SSD. The replacement character takes three
    // bytes in UTF-8 but counts as one of the four characters, whereas keys of three or five stay
    // unidentified.
    const std::pair<const char*, Classification> cases[] = {
        {"TC0C", {cpu, "CPU Core #", true}},        {"TCGC", {gpu, "Integrated GPU", true}},
        {"TC0D", {cpu, "CPU Die #", true}},         {"TC1D", {cpu, "CPU Die #", true}},
        {"TM0S", {memory, "Memory Slot #", true}},  {"TB0T", {battery, "Battery", true}},
        {"Th0H", {enclosure, "Heat Pipe #", true}}, {"TH0H", {storage, "SSD #", true}},
        {"Tp\uFFFD1", {cpu, "CPU #", true}},        {"Tp0", {other, "Sensor Tp0", false}},
        {"Tp011", {other, "Sensor Tp011", false}}};
    for (const auto& [key, classification] : cases)
        EXPECT_EQ(SensorCatalog::classifySMCKey(key), classification) << key;
}

TEST(SensorCatalog, ProductsAreRecognisedInAnyCase) {
    // Both names contain "tdie", but the other word decides: the first is left out, the second is
    // a battery.
    EXPECT_EQ(SensorCatalog::classifyHIDProduct("PMU TCAL tdie"), std::nullopt);
    EXPECT_EQ(SensorCatalog::classifyHIDProduct("tdie Battery"), (Classification{battery, "Battery #", true}));
    EXPECT_EQ(SensorCatalog::classifyHIDProduct("Gas Gauge"), (Classification{other, "Gas Gauge", false}));
}

} // namespace
} // namespace kelvra
