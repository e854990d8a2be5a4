/*
 * Checks the cleaning, quoting and replacing of text that comes from outside.
 */
#include "support/Text.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(Text, ReplacesEachInvalidUTF8Sequence) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {{"a°€😀", "a°€😀"},
                 {"T\xFFz", "T\uFFFDz"},
                 {"\xE2\x82", "\uFFFD"},
                 {"\xC0\xAF", "\uFFFD\uFFFD"},
                 {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(validUTF8(bytes), text);
}

TEST(Text, QuotingLeavesNoWayOutOfTheQuotes) {
    EXPECT_EQ(quotedText("a\"b\\\n\x01"), R"("a\"b\\\n\u{01}")");
}

TEST(Text, ReplacingDoesNotLookAtItsOwnResult) {
    EXPECT_EQ(replacingAll("a user", "user", "<user>"), "a <user>");
    // An empty search text would match everywhere, so nothing is replaced.
    EXPECT_EQ(replacingAll("abc", "", "x"), "abc");
}

} // namespace
} // namespace kelvra
