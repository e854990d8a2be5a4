/*
 * Exercises file access against a real file system, in a temporary folder for each test. Saves go
 * through a draft that replaces the file, so the tests look for leftovers beside it as well as at
 * its contents. Opening must not hang or have side effects on things that are not regular files,
 * which takes pipes, a terminal, inotify and a lease held by another process to show. Some tests
 * fork, and the parent must then wait for the child's report or stop before it goes on.
 */
#include "support/Files.h"

#include "tests/harness/NamedPipe.h"
#include "tests/harness/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <set>

namespace kelvra {
namespace {

namespace fs = std::filesystem;

TEST(Files, AnAtomicWriteKeepsLinksAndPermissionsAndLeavesNoDraft) {
    const TemporaryFolder folder;
    const Path file = folder.write("real", "old");
    fs::permissions(file, fs::perms::owner_all);
    fs::create_symlink(file, folder / "link");

    // Saving through the link must replace the file it points to. Replacing the link itself would
    // leave "old" in the real file.
    writeAtomically(folder / "link", "new");

    EXPECT_EQ(readFile(file), "new");
    // The owner's execute bit is one that a newly created file would not normally have, so it must
    // have been copied from the old file.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 2);
}

TEST(Files, AFailedAtomicWriteThrowsAndChangesNothing) {
    const TemporaryFolder folder;
    const Path kept = folder.write("occupied/file", "kept");
    // A folder with something in it cannot be replaced by a file, so the save fails. The single
    // entry left in the outer folder shows that the draft was removed too.
    EXPECT_THROW(writeAtomically(folder / "occupied", "new"), std::system_error);
    EXPECT_EQ(readFile(kept), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST(Files, OnlyRegularFilesAreReadAndNothingIsWaitedFor) {
    const TemporaryFolder folder;
    // An ordinary open of a pipe for reading waits until somebody opens it for writing, which
    // would hang the caller.
    const NamedPipe pipe(folder / "pipe");
    fs::create_directory(folder / "folder");
    fs::create_symlink("/dev/null", folder / "device");
    for (const char* name : {"pipe", "folder", "device", "missing"})
        EXPECT_EQ(readFile(folder / name), std::nullopt) << name;
    // The kernel's files are regular too, and read to their end although they claim to be empty.
    EXPECT_THAT(readFile("/proc/self/status"), testing::Optional(testing::HasSubstr("\nPid:")));
}

TEST(Files, APipeADeviceOrAFolderIsNeverOpened) {
    const TemporaryFolder folder;
    const NamedPipe pipe(folder / "pipe");
    // A terminal of the test's own, so that nobody else opens it.
    const FileDescriptor terminal(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(terminal && ::grantpt(terminal.get()) == 0 && ::unlockpt(terminal.get()) == 0);
    fs::create_symlink(::ptsname(terminal.get()), folder / "device");
    fs::create_directory(folder / "folder");
    // Checking the result alone would not do: opening a terminal or a pipe can already have an
    // effect, even if it is closed at once. The kernel reports each open here. The watch follows
    // the link, so it sits on the terminal itself.
    const FileDescriptor opens(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    std::map<int, std::string> watched;
    for (const char* name : {"pipe", "device", "folder"})
        watched[::inotify_add_watch(opens.get(), (folder / name).c_str(), IN_OPEN)] = name;
    // A watch that could not be added is entered under -1, and without it the test would pass
    // while seeing nothing.
    ASSERT_FALSE(watched.contains(-1));

    for (const auto& [watch, name] : watched) {
        EXPECT_EQ(readFile(folder / name), std::nullopt) << name;
        for (const int flags : {O_RDONLY, O_WRONLY, O_RDWR | O_APPEND | O_CREAT})
            EXPECT_FALSE(openRegularFile(folder / name, flags, 0666)) << name << " " << flags;
    }
    std::set<std::string> opened;
    alignas(inotify_event) std::array<char, 4096> events{};
    // The read does not block. With no events it returns -1, the loop is skipped and the set stays
    // empty.
    const ssize_t size = ::read(opens.get(), events.data(), events.size());
    for (ssize_t offset = 0; offset < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events.data() + offset);
        opened.insert(watched[event->wd]);
        // Events vary in length: the fixed header is followed by len bytes of name, so the next
        // one starts after both.
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_THAT(opened, testing::IsEmpty());
}

TEST(Files, AnOpenedFileIsInItsOrdinaryModeAlsoThroughALink) {
    const TemporaryFolder folder;
    const Path real = folder.write("dotfiles/kelvra.csv", "a\n");
    fs::create_symlink(real, folder / "kelvra.csv");
    const struct {
        const char* name;
        int flags;
    } cases[] = {
        {"dotfiles/kelvra.csv", O_RDONLY},
        {"kelvra.csv", O_RDWR | O_APPEND | O_CREAT},
        {"new.csv", O_WRONLY | O_CREAT},
    };
    for (const auto& [name, flags] : cases) {
        const FileDescriptor file = openRegularFile(folder / name, flags, 0600);
        ASSERT_TRUE(file) << name;
        const int mode = ::fcntl(file.get(), F_GETFL);
        // O_NONBLOCK is in the mask but not in the expected value, so a descriptor that still has
        // it fails here. O_CREAT is left out because F_GETFL does not report it.
        EXPECT_EQ(mode & (O_ACCMODE | O_APPEND | O_NONBLOCK), flags & (O_ACCMODE | O_APPEND)) << name;
        if ((flags & O_ACCMODE) != O_RDONLY) {
            EXPECT_TRUE(writeAll(file.get(), "b\n")) << name;
        }
    }
    // The second case appended through the link. Without O_APPEND, "b" would have overwritten "a"
    // at the start.
    EXPECT_EQ(readFile(real), "a\nb\n");
    EXPECT_EQ(readFile(folder / "new.csv"), "b\n");
}

TEST(Files, AFileThatAnotherProcessHoldsALeaseOnIsNotWaitedFor) {
    const TemporaryFolder folder;
    const Path file = folder.write("defaults.json", "{}");
    std::array<int, 2> held{};
    std::array<int, 2> ended{};
    ASSERT_TRUE(::pipe2(held.data(), O_CLOEXEC) == 0 && ::pipe2(ended.data(), O_CLOEXEC) == 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // As a file server does, it is told when another wants the file, and gives it up when the test ends or after
        // two seconds.
        std::signal(SIGIO, SIG_IGN);
        // A read lease can only be taken on a descriptor that is open for reading alone. It
        // conflicts with any later open for writing, which the kernel then holds up or, for a
        // non-blocking open, refuses.
        const FileDescriptor leased(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        const char answer = ::fcntl(leased.get(), F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
        (void)::write(held[1], &answer, 1);
        pollfd end{.fd = ended[0], .events = POLLIN, .revents = 0};
        ::poll(&end, 1, 2000);
        ::_exit(0);
    }
    ::close(ended[0]);
    char answer = 0;
    // Blocks until the child has answered, so that the lease is in place before the open is tried.
    ASSERT_EQ(::read(held[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(openRegularFile(file, O_WRONLY | O_TRUNC));
    // Checked directly after the open, before another call can change errno.
    EXPECT_EQ(errno, EWOULDBLOCK);
    // An open that waited for the lease would be held up until the holder gave it up, far beyond
    // this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // O_TRUNC must not have taken effect. Reading still works, as a read lease does not conflict
    // with other readers.
    EXPECT_EQ(readFile(file), "{}");

    ::close(ended[1]);
    ::close(held[0]);
    ::close(held[1]);
    EXPECT_EQ(::waitpid(holder, nullptr, 0), holder);
}

/// Starts a process that saves the file, and stops it when it has written part of its draft.
pid_t startSaveThatStops(const Path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Going past the limit sends the writer a signal in the middle of the draft, and a traced process stops for
        // every signal before anything else sees it.
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // Half of the 8192 bytes written below, so the draft has contents but is not complete when
        // the signal comes.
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
    // The child is still stopped and its draft still exists. The caller has to kill it and wait
    // for it.
    return child;
}

TEST(Files, TheDraftOfASaveIsRemovedOnlyOnceTheSaveIsKilledAndTheDraftAMinuteOld) {
    const TemporaryFolder folder;
    const Path real = folder.write("volume/a.json", "old");
    const Path file = folder / "a.json";
    fs::create_symlink(real, file);
    const Date now = dateFromUnixSeconds(2e9);
    // Near misses: no prefix, a g where a hex digit belongs, and a further extension. All are an
    // hour old, so only their names can save them.
    for (const char* name : {"b.tmp", ".kelvra-0000000g.tmp", ".kelvra-00000000.tmp.json"})
        setModificationDate(folder.write("volume" / Path(name), ""), now - 1h);
    // The name is that of a draft, but a pipe is not a file that a save could have left.
    const NamedPipe pipe(folder / "volume/.kelvra-00000001.tmp");
    setModificationDate(pipe.path(), now - 1h);
    // Taken before the save starts, so whatever appears later is its draft. Drafts lie beside the
    // real file, not beside the link.
    const std::vector<std::string> others = entryNames(folder / "volume");
    const auto drafts = [&] {
        std::vector<std::string> names = entryNames(folder / "volume");
        std::erase_if(names, [&](const std::string& name) { return std::ranges::find(others, name) != others.end(); });
        return names;
    };

    const pid_t save = startSaveThatStops(file);
    ASSERT_EQ(drafts().size(), 1);
    const Path draft = folder / "volume" / drafts().front();
    // Old enough to be removed, so only the process that is still saving protects it.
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
    // The draft is gone at 61 s, and all the near misses are still there.
    EXPECT_EQ(entryNames(folder / "volume"), others);
    EXPECT_EQ(readFile(file), "old");
}

TEST(Files, SettingAsideNeverReplaces) {
    const TemporaryFolder folder;
    // 3723 s is 1 h, 2 min and 3 s after the start of 2001, hence 010203 in the name.
    const Date now = dateFromReferenceSeconds(3723);
    const Path aside = folder / "a-unreadable-20010101-010203.json";
    EXPECT_EQ(setAsideAsUnreadable(folder.write("a.json", "first"), now), aside);
    // The same second gives the same name, which is taken. The second file then stays where it is,
    // and neither text is lost.
    EXPECT_EQ(setAsideAsUnreadable(folder.write("a.json", "second"), now), std::nullopt);
    EXPECT_EQ(readFile(aside), "first");
    EXPECT_EQ(readFile(folder / "a.json"), "second");
}

} // namespace
} // namespace kelvra
