#pragma once

#include "support/Files.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

struct fuse;

namespace kelvra {

/// A folder seen through a file system of the test's own, which can stop answering for one file as an NFS server that
/// went away or a FUSE mount does: from `hold` on, each operation of that kind on it waits until `answer`. Nothing is
/// cached, so that each look at a file's status and each read by the helper reach it; what a program that runs from it
/// has loaded stays loaded. An operation is never held for longer than ten seconds, so that a test that waits in vain
/// fails rather than hangs.
class StallingFiles final {
public:
    enum class Operation { status, open, read };

    /// Mounts a view of `source`, whose changes it shows at once. Throws `std::runtime_error` without `/dev/fuse` and
    /// root.
    explicit StallingFiles(Path source);
    /// Lets every operation go and unmounts.
    ~StallingFiles();

    StallingFiles(const StallingFiles&) = delete;
    StallingFiles& operator=(const StallingFiles&) = delete;

    [[nodiscard]] const Path& root() const { return mountPoint_; }

    /// Each operation of the kind on the file, by its name in the folder, waits from now on.
    void hold(Operation operation, const Path& file);
    /// How many held operations have come so far.
    [[nodiscard]] int arrivals() const;
    /// How many of them wait now.
    [[nodiscard]] int waiting() const;
    /// Lets the operations that wait now go on, and holds later ones still.
    void answer();
    /// Lets every operation go on, now and later.
    void answerAll();

    struct Operations;

private:
    void awaitTurn(Operation operation, const char* path);

    Path source_;
    Path mountPoint_;
    mutable std::mutex mutex_;
    std::condition_variable turns_;
    std::set<std::pair<Operation, Path>> held_;
    int arrivals_ = 0;
    int waiting_ = 0;
    std::uint64_t answers_ = 0;
    bool isStopping_ = false;
    ::fuse* fuse_ = nullptr;
    std::thread loop_;
};

} // namespace kelvra
