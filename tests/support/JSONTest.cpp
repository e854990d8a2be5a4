/*
 * Checks that parsing bounds the nesting depth and that integers are never rounded or cut off.
 */
#include "support/json/JSON.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(JSON, RefusesDeepNestingButNotBracketsInTexts) {
    EXPECT_THROW(std::ignore = parseJSON(std::string(100'000, '[') + std::string(100'000, ']')), DecodingError);
    // The escaped quote and 100 brackets make 101 characters of text, not nesting.
    EXPECT_EQ(asText(parseJSON("\"\\\"" + std::string(100, '[') + '"')).size(), 101U);
}

TEST(JSON, IntegersAreWholeAndFitSixtyFourBits) {
    EXPECT_EQ(asInteger(parseJSON("5.0")), 5);
    // A double would round this to 2^63.
    EXPECT_EQ(asInteger(parseJSON("9223372036854775807")), INT64_MAX);
    for (const char* text : {"5.5", "9223372036854775808", "1e300", "1e999", "true", "\"5\""})
        EXPECT_THROW(std::ignore = asInteger(parseJSON(text)), DecodingError) << text;
}

} // namespace
} // namespace kelvra
