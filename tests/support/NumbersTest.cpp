/*
 * Checks rounding to integers and the shortest text of a double, including NaN, infinity and
 * values out of range.
 */
#include "support/Numbers.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace kelvra {
namespace {

TEST(Numbers, RoundHalvesAwayFromZeroAndSurviveAnyDouble) {
    using Limits = std::numeric_limits<std::int64_t>;
    const struct {
        // 2^63 is one more than the largest 64-bit integer. Converting it directly would be
        // undefined behavior, so it has to be clamped first.
        double value;
        std::int64_t rounded;
    } cases[] = {{998.5, 999}, {998.4, 998}, {-0.5, -1}, {NAN, 0}, {0x1p63, Limits::max()}, {-INFINITY, Limits::min()}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(roundedToInteger(value), rounded) << value;
    EXPECT_EQ(roundedToInt(1e12), std::numeric_limits<int>::max());
}

TEST(Numbers, ShortestDecimalKeepsAFractionPart) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{12, "12.0"}, {0.35, "0.35"}, {-0.0, "-0.0"}, {1e300, "1e+300"}, {-NAN, "nan"}, {-INFINITY, "-inf"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(shortestDecimal(value), text);
}

} // namespace
} // namespace kelvra
