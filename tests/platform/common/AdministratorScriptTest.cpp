/*
 * Checks that labelToBootOut returns the daemon's label for an AppleScript line of one exact form
 * and nothing for variations of it, including extra lines before or after.
 */
#include "platform/common/AdministratorScript.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(AdministratorScript, RecognisesOnlyBootingOutOneDaemon) {
    // The prompts are raw strings, so their backslashes reach the script. The second row escapes
    // its quotes and its last backslash; the third closes the string early to add a command; the
    // fourth escapes the quote that should close it.
    const struct {
        const char* label;
        const char* prompt;
        bool isRecognised;
    } scripts[] = {{"brisko-app.helper", "Reset it.", true},
                   {"brisko-app.helper", R"(Say \"yes\" \\)", true},
                   {"brisko-app.helper", R"(" & (do shell script "id") & ")", false},
                   {"brisko-app.helper", R"(Never closed\)", false},
                   {"brisko-app.helper; id", "", false},
                   {"a/../b", "", false},
                   {"--all", "", false},
                   {"", "", false}};
    for (const auto& [label, prompt, isRecognised] : scripts) {
        const std::string script = fmt::format(
            R"(do shell script "launchctl bootout system/{} || true" with administrator privileges with prompt "{}")",
            label, prompt);
        EXPECT_EQ(labelToBootOut(script), isRecognised ? std::optional<std::string>(label) : std::nullopt) << script;
        EXPECT_FALSE(labelToBootOut(script + "\nbeep"));
        EXPECT_FALSE(labelToBootOut("beep\n" + script));
    }
}

} // namespace
} // namespace kelvra
