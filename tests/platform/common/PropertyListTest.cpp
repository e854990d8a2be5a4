/*
 * Checks the reader of XML property lists: which values it keeps, which it passes over and which
 * documents it refuses with a DecodingError. It then checks the path and identifier of bundles in
 * the build folder.
 */
#include "platform/common/PropertyList.h"

#include "platform/common/MainBundle.h"
#include "support/DecodingError.h"
#include "tests/harness/Environment.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

// Wraps the entries in an otherwise whole document, so that a refusal is due to the entries.
std::string document(const std::string& entries) {
    return R"(<?xml version="1.0"?><!DOCTYPE plist><plist version="1.0"><dict>)" + entries + "</dict></plist>";
}

TEST(PropertyList, ReadsWhatAPropertyCanHoldAndPassesOverTheRest) {
    // Arrays are passed over with all that they hold, as is the commented key. Entities are
    // decoded once: "&amp;lt;" becomes "&lt;" and not "<". The leading space of a text is kept.
    const PropertyDictionary read = parsePropertyList(document(R"(
        <!-- <key>hidden</key> -->
        <key>list</key> <array><string>a</string><array/><dict/></array>
        <key>text</key> <string> a&amp;lt;b &lt;c&gt;</string>
        <key>empty</key> <string/>
        <key>count</key> <integer>-12</integer>
        <key>inner</key> <dict><key>on</key><true /><key>share</key><real>0.5</real></dict>)"));
    const PropertyDictionary expected{{"text", std::string(" a&lt;b <c>")},
                                      {"empty", std::string()},
                                      {"count", std::int64_t{-12}},
                                      {"inner", PropertyDictionary{{"on", true}, {"share", 0.5}}}};
    EXPECT_TRUE(read == expected);
}

TEST(PropertyList, RefusesBrokenDocuments) {
    // A reader that recursed into each of the 100,000 arrays would exhaust the stack instead of
    // throwing.
    std::string bottomless = "<key>a</key>";
    for (int depth = 0; depth < 100'000; ++depth)
        bottomless += "<array>";
    for (const std::string& entries : {bottomless, std::string("<key>a</key>"), std::string("<string>a</string>"),
                                       std::string("<key>a</key><integer>1x</integer>"), std::string("<>")})
        EXPECT_THROW(std::ignore = parsePropertyList(document(entries)), DecodingError) << entries.substr(0, 40);

    const std::string whole = document("<key>a</key><string>b</string>");
    // Tries every proper beginning, from the empty text to the one that lacks just the last ">".
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_THROW(std::ignore = parsePropertyList(whole.substr(0, length)), DecodingError) << length;
}

TEST(PropertyList, GivesABundleItsInformation) {
    for (const char* flavour : {"host", "simulated"})
        EXPECT_EQ(loadBundle(buildFolder() / flavour / "Kelvra.app").identifier(), "kelvra-app");
    // The test program lies in a plain folder, which still counts as the main bundle's path but
    // gives no identifier.
    EXPECT_EQ(mainBundle().path, std::filesystem::canonical(buildFolder() / "tests"));
    EXPECT_EQ(mainBundle().identifier(), std::nullopt);
}

} // namespace
} // namespace kelvra
