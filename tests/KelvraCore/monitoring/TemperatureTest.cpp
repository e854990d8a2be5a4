/*
 * Checks the limits between temperature levels for several categories and the text that a
 * temperature is shown as in different locales.
 */
#include "KelvraCore/monitoring/SensorCategory.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"
#include "tests/harness/Environment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvra {
namespace {

TEST(Temperature, ALimitBelongsToTheHigherLevel) {
    using enum SensorCategory;
    using enum TemperatureLevel;
    // Each limit is tried from the side that matters: 89.999 is still warm and 90 is hot. Every
    // comparison with NaN is false, so it reaches no limit and stays cool.
    const std::tuple<SensorCategory, double, TemperatureLevel> cases[] = {
        {cpu, 89.999, warm}, {cpu, 90, hot},          {gpu, 100, critical}, {battery, 34.9, cool}, {battery, 35, warm},
        {power, 100, hot},   {storage, 75, critical}, {memory, 75, hot},    {cpu, NAN, cool}};
    for (const auto& [category, celsius, level] : cases)
        EXPECT_EQ(thresholds(category).level(celsius), level) << rawValue(category) << " at " << celsius;
}

TEST(Temperature, IsWrittenInTheUsersLocaleWithTiesToEven) {
    using enum TemperatureUnit;
    for (const auto& [locale, point] : {std::pair{"en_US.UTF-8", "."}, {"de_DE.UTF-8", ","}, {"C.UTF-8", "."}}) {
        const auto scope = withLocale(locale);
        // 72.5, 73.5 and 72.25 are exact in binary, so they are true ties: they go to the even
        // digit, 72, 74 and 72.2.
        EXPECT_EQ(format(celsius, 72.5, 0, UnitLetter::shown), "72°C");
        EXPECT_EQ(format(celsius, 73.5, 0, UnitLetter::hidden), "74°");
        EXPECT_EQ(format(celsius, 72.25, 1, UnitLetter::shown), std::string("72") + point + "2°C");
        EXPECT_EQ(format(celsius, 36.6, 2, UnitLetter::shown), std::string("36") + point + "60°C");
        EXPECT_EQ(format(fahrenheit, 100, 0, UnitLetter::shown), "212°F");
    }
    // A difference is only scaled by 1.8; the offset of 32 applies to temperatures alone.
    EXPECT_EQ(convertDelta(fahrenheit, 10), 18);
}

} // namespace
} // namespace kelvra
