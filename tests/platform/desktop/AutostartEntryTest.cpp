/*
 * Enabling an entry writes a desktop file, and these tests check it by launching it with gio, by
 * editing it as a desktop would, and by blocking its folder.
 */
#include "platform/desktop/AutostartEntry.h"

#include "platform/common/ChildProcess.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

struct AutostartEntryTest : testing::Test {
    // Declared before file, whose initializer uses it.
    TemporaryFolder folder;
    Path file = folder / "autostart/kelvra.desktop";
};

TEST_F(AutostartEntryTest, ADesktopStartsTheProgramWhateverItsPath) {
    // Spaces, quotes, backticks, dollar signs, backslashes, percent signs and line breaks each
    // have a meaning in a shell or a desktop file, so an unescaped one would start something else
    // or nothing.
    for (const char* const place : {"My Apps", "a\"b'c`d`$HOME\\e", "100%f", "two\nlines"}) {
        const Path program = folder.write(Path(place) / "Kelvra", "#!/bin/sh\n: >\"$0.ran\"\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        AutostartEntry entry(file, "Kelvra", program);
        // From the second pass on, the file of the previous pass still exists but names another
        // program, so existence alone must not count as enabled.
        EXPECT_FALSE(entry.isEnabled()) << place;
        entry.enable();
        EXPECT_TRUE(entry.isEnabled()) << place;
        ASSERT_EQ(ChildProcess::run({"gio", "launch", file}).status, 0) << place;
        // A launch status of 0 doesn't show that the script has run, so the test waits for the
        // file it creates beside itself.
        EXPECT_TRUE(eventually([&] { return exists(program.parent_path() / "Kelvra.ran"); })) << place;
    }
}

TEST_F(AutostartEntryTest, IsSwitchedOffByUsOrByTheDesktop) {
    AutostartEntry entry(file, "Kelvra", "/opt/Kelvra");
    entry.enable();
    folder.write(file, *readFile(file) + "Hidden=true\n");
    EXPECT_FALSE(entry.isEnabled());
    entry.disable();
    EXPECT_FALSE(exists(file));
    // Disabling an entry whose file is already gone is no error.
    EXPECT_NO_THROW(entry.disable());
}

TEST_F(AutostartEntryTest, ThrowsWhenItCannotRegister) {
    folder.write("autostart", "not a folder");
    EXPECT_THROW(AutostartEntry(file, "Kelvra", "/opt/Kelvra").enable(), std::system_error);
}

} // namespace
} // namespace kelvra
