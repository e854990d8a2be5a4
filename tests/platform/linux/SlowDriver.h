#pragma once

#include "support/Files.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

struct fuse;

namespace kelvra {

/// A tree seen through a file system of the test's own, as sysfs shows what drivers answer: every read of a file that
/// is held waits, as a read behind an embedded controller does, until the test lets the waiting reads answer; a file
/// that fails gives its error, as a driver does with ENODEV for what the device cannot tell. A read is never held for
/// longer than ten seconds, so that a test that waits in vain fails rather than hangs. A write goes through to the
/// file at once, as sysfs takes an attribute's whole value at its start, and is counted.
class SlowDriver final {
public:
    /// Mounts a view of `source`, whose changes it shows at once.
    explicit SlowDriver(Path source);
    /// Lets every read go and unmounts.
    ~SlowDriver();

    SlowDriver(const SlowDriver&) = delete;
    SlowDriver& operator=(const SlowDriver&) = delete;

    /// Where the view is mounted.
    [[nodiscard]] const Path& root() const { return mountPoint_.path(); }

    /// Each read of the file, by its path below the root, waits from now on until `answer`.
    void hold(const Path& file);
    /// Reads of the file fail with the error from now on.
    void fail(const Path& file, int error);
    /// Reads of the file are as its content says again.
    void heal(const Path& file);

    /// How many reads have come to a held file so far.
    [[nodiscard]] int heldReads() const;
    /// How many of them wait now.
    [[nodiscard]] int waitingReads() const;
    /// Lets the reads that wait now answer, with what the file holds then.
    void answer();

    /// How many writes have come to the file, by its path below the root, so far.
    [[nodiscard]] int writes(const Path& file) const;

    struct Operations;

private:
    class MountPoint final {
    public:
        MountPoint();
        ~MountPoint();
        [[nodiscard]] const Path& path() const { return path_; }

    private:
        Path path_;
    };

    /// Waits until the read may answer, and gives its error or 0.
    int awaitTurn(const Path& file);
    void countWrite(const Path& file);

    Path source_;
    MountPoint mountPoint_;
    mutable std::mutex mutex_;
    std::condition_variable turns_;
    std::map<Path, int> failures_;
    std::map<Path, int> writes_;
    std::vector<Path> held_;
    int heldReads_ = 0;
    int waitingReads_ = 0;
    /// Counts the calls of `answer`.
    std::uint64_t answers_ = 0;
    bool isStopping_ = false;
    ::fuse* fuse_ = nullptr;
    std::thread loop_;
};

} // namespace kelvra
