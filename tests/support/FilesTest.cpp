#include "support/Files.h"

#include "tests/harness/NamedPipe.h"
#include "tests/harness/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

namespace fs = std::filesystem;

TEST(Files, AnAtomicWriteKeepsLinksAndPermissionsAndLeavesNoDraft) {
    const TemporaryFolder folder;
    const Path file = folder.write("real", "old");
    fs::permissions(file, fs::perms::owner_all);
    fs::create_symlink(file, folder / "link");

    writeAtomically(folder / "link", "new");

    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 2);
}

TEST(Files, AFailedAtomicWriteThrowsAndChangesNothing) {
    const TemporaryFolder folder;
    const Path kept = folder.write("occupied/file", "kept");
    EXPECT_THROW(writeAtomically(folder / "occupied", "new"), std::system_error);
    EXPECT_EQ(readFile(kept), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST(Files, OnlyRegularFilesAreReadAndNothingIsWaitedFor) {
    const TemporaryFolder folder;
    const NamedPipe pipe(folder / "pipe");
    fs::create_directory(folder / "folder");
    fs::create_symlink("/dev/null", folder / "device");
    for (const char* name : {"pipe", "folder", "device", "missing"})
        EXPECT_EQ(readFile(folder / name), std::nullopt) << name;
    // The kernel's files are regular too, and read to their end although they claim to be empty.
    EXPECT_THAT(readFile("/proc/self/status"), testing::Optional(testing::HasSubstr("\nPid:")));
}

TEST(Files, SettingAsideNeverReplaces) {
    const TemporaryFolder folder;
    const Date now = dateFromReferenceSeconds(3723);
    const Path aside = folder / "a-unreadable-20010101-010203.json";
    EXPECT_EQ(setAsideAsUnreadable(folder.write("a.json", "first"), now), aside);
    EXPECT_EQ(setAsideAsUnreadable(folder.write("a.json", "second"), now), std::nullopt);
    EXPECT_EQ(readFile(aside), "first");
    EXPECT_EQ(readFile(folder / "a.json"), "second");
}

} // namespace
} // namespace kelvra
