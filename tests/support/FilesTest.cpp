#include "support/Files.h"

#include "tests/harness/NamedPipe.h"
#include "tests/harness/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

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

/// Starts a process that saves the file, and stops it when it has written part of its draft.
pid_t startSaveThatStops(const Path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Going past the limit sends the writer a signal in the middle of the draft, and a traced process stops for
        // every signal before anything else sees it.
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        const rlimit limit{4096, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writeAtomically(file, std::string(8192, 'x'));
        } catch (const std::system_error&) {
        }
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGXFSZ);
    return child;
}

TEST(Files, TheDraftOfASaveIsRemovedOnlyOnceTheSaveIsKilledAndTheDraftAMinuteOld) {
    const TemporaryFolder folder;
    const Path real = folder.write("volume/a.json", "old");
    const Path file = folder / "a.json";
    fs::create_symlink(real, file);
    const Date now = dateFromUnixSeconds(2e9);
    for (const char* name : {"b.tmp", ".kelvra-0000000g.tmp", ".kelvra-00000000.tmp.json"})
        setModificationDate(folder.write("volume" / Path(name), ""), now - 1h);
    const NamedPipe pipe(folder / "volume/.kelvra-00000001.tmp");
    setModificationDate(pipe.path(), now - 1h);
    const std::vector<std::string> others = entryNames(folder / "volume");
    const auto drafts = [&] {
        std::vector<std::string> names = entryNames(folder / "volume");
        std::erase_if(names, [&](const std::string& name) { return std::ranges::find(others, name) != others.end(); });
        return names;
    };

    const pid_t save = startSaveThatStops(file);
    ASSERT_EQ(drafts().size(), 1);
    const Path draft = folder / "volume" / drafts().front();
    setModificationDate(draft, now - 1h);
    removeAbandonedDrafts(file, now);
    EXPECT_EQ(drafts().size(), 1) << "the draft of a running save";

    ::kill(save, SIGKILL);
    ::waitpid(save, nullptr, 0);
    setModificationDate(draft, now - 59s);
    removeAbandonedDrafts(file, now);
    EXPECT_EQ(drafts().size(), 1) << "a draft written to 59 s ago";
    setModificationDate(draft, now - 61s);
    removeAbandonedDrafts(file, now);
    EXPECT_EQ(entryNames(folder / "volume"), others);
    EXPECT_EQ(readFile(file), "old");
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
