#define FUSE_USE_VERSION 31

#include "tests/platform/linux/SlowDriver.h"

#include "support/FileDescriptor.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace kelvra {

namespace {

constexpr auto longestHold = std::chrono::seconds(10);

SlowDriver& driver() {
    return *static_cast<SlowDriver*>(fuse_get_context()->private_data);
}

/// Skips the test that is running, from wherever it is: Google Test takes this exception for a result that it has
/// already recorded, and runs nothing more of the test.
[[noreturn]] void skipTest(const std::string& why) {
    [&] { GTEST_SKIP() << why; }();
    throw testing::AssertionException(
        testing::TestPartResult(testing::TestPartResult::kSkip, __FILE__, __LINE__, why.c_str()));
}

/// Why this process cannot mount a file system of its own, if it cannot.
std::optional<std::string> whyItCannotMount() {
    // A user may mount through fusermount, but only root can force the unmount that ends the reads under way.
    if (::geteuid() != 0)
        return "Only root can mount the slow driver's file system and end it with reads under way";
    if (!FileDescriptor(::open("/dev/fuse", O_RDWR | O_CLOEXEC)))
        return "The slow driver's file system needs /dev/fuse: " + std::system_category().message(errno);
    return std::nullopt;
}

} // namespace

struct SlowDriver::Operations {
    static Path sourceOf(const char* path) { return driver().source_ / Path(path).relative_path(); }

    static void* init(fuse_conn_info*, fuse_config* config) {
        // Nothing is cached, so that each read reaches the driver, as in sysfs.
        config->direct_io = 1;
        config->kernel_cache = 0;
        config->attr_timeout = 0;
        config->entry_timeout = 0;
        config->negative_timeout = 0;
        // A folder that is made anew is another, as in sysfs.
        config->use_ino = 1;
        return fuse_get_context()->private_data;
    }

    static int getattr(const char* path, struct stat* status, fuse_file_info*) {
        return ::lstat(sourceOf(path).c_str(), status) == 0 ? 0 : -errno;
    }

    static int readlink(const char* path, char* buffer, std::size_t size) {
        const ssize_t count = ::readlink(sourceOf(path).c_str(), buffer, size - 1);
        if (count < 0)
            return -errno;
        buffer[count] = '\0';
        return 0;
    }

    static int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                       fuse_readdir_flags) {
        DIR* const folder = ::opendir(sourceOf(path).c_str());
        if (!folder)
            return -errno;
        while (const dirent* entry = ::readdir(folder))
            fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags{});
        ::closedir(folder);
        return 0;
    }

    static int open(const char* path, fuse_file_info* file) {
        if (::access(sourceOf(path).c_str(), F_OK) != 0)
            return -errno;
        file->direct_io = 1;
        return 0;
    }

    static int read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
        if (const int error = driver().awaitTurn(Path(path).relative_path()))
            return -error;
        const FileDescriptor source(::open(sourceOf(path).c_str(), O_RDONLY | O_CLOEXEC));
        if (!source)
            return -errno;
        const ssize_t count = ::pread(source.get(), buffer, size, offset);
        return count < 0 ? -errno : static_cast<int>(count);
    }

    static int write(const char* path, const char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
        // An attribute takes its whole value in one write at its start, and holds nothing of what it held before.
        if (offset != 0)
            return -EINVAL;
        driver().countWrite(Path(path).relative_path());
        const FileDescriptor source(::open(sourceOf(path).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (!source)
            return -errno;
        const ssize_t count = ::pwrite(source.get(), buffer, size, 0);
        return count < 0 ? -errno : static_cast<int>(count);
    }
};

SlowDriver::MountPoint::MountPoint() {
    std::array<char, 64> name{};
    std::ranges::copy(std::string_view("/tmp/kelvra-driver-XXXXXX"), name.begin());
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("Could not create a mount point");
    path_ = name.data();
}

SlowDriver::MountPoint::~MountPoint() {
    ::rmdir(path_.c_str());
}

SlowDriver::SlowDriver(Path source) : source_(std::move(source)) {
    if (const auto why = whyItCannotMount())
        skipTest(*why);
    static const fuse_operations operations{.getattr = Operations::getattr,
                                            .readlink = Operations::readlink,
                                            .open = Operations::open,
                                            .read = Operations::read,
                                            .write = Operations::write,
                                            .readdir = Operations::readdir,
                                            .init = Operations::init};
    std::array<char*, 1> arguments{const_cast<char*>("kelvra-slow-driver")};
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(arguments.size()), arguments.data());
    fuse_ = fuse_new(&args, &operations, sizeof operations, this);
    fuse_opt_free_args(&args);
    if (!fuse_ || fuse_mount(fuse_, root().c_str()) != 0) {
        if (fuse_)
            fuse_destroy(fuse_);
        throw std::runtime_error("Could not mount the slow driver's file system");
    }
    loop_ = std::thread([this] { fuse_loop_mt(fuse_, 0); });
}

SlowDriver::~SlowDriver() {
    {
        const std::scoped_lock lock(mutex_);
        isStopping_ = true;
    }
    turns_.notify_all();
    // Ended first, the session takes the ended connection for its end and says nothing. Otherwise a thread of the loop
    // reports the error, and the loop may cancel it while it holds the lock of standard error, which the test then
    // waits for at its exit.
    fuse_exit(fuse_);
    // Forcing the unmount ends the connection, and with it every read that a reader still has under way and the
    // loop, even while readers hold files open. Only then is the device closed, when no thread of the loop reads it.
    ::umount2(root().c_str(), MNT_FORCE);
    loop_.join();
    ::umount2(root().c_str(), MNT_DETACH);
    fuse_unmount(fuse_);
    fuse_destroy(fuse_);
}

void SlowDriver::hold(const Path& file) {
    const std::scoped_lock lock(mutex_);
    held_.push_back(file);
}

void SlowDriver::fail(const Path& file, int error) {
    const std::scoped_lock lock(mutex_);
    failures_[file] = error;
}

void SlowDriver::heal(const Path& file) {
    const std::scoped_lock lock(mutex_);
    failures_.erase(file);
}

int SlowDriver::heldReads() const {
    const std::scoped_lock lock(mutex_);
    return heldReads_;
}

int SlowDriver::waitingReads() const {
    const std::scoped_lock lock(mutex_);
    return waitingReads_;
}

void SlowDriver::answer() {
    {
        const std::scoped_lock lock(mutex_);
        ++answers_;
    }
    turns_.notify_all();
}

int SlowDriver::writes(const Path& file) const {
    const std::scoped_lock lock(mutex_);
    const auto count = writes_.find(file);
    return count == writes_.end() ? 0 : count->second;
}

void SlowDriver::countWrite(const Path& file) {
    const std::scoped_lock lock(mutex_);
    ++writes_[file];
}

int SlowDriver::awaitTurn(const Path& file) {
    std::unique_lock lock(mutex_);
    if (std::ranges::find(held_, file) != held_.end()) {
        ++heldReads_;
        ++waitingReads_;
        const std::uint64_t answers = answers_;
        turns_.wait_for(lock, longestHold, [&] { return answers_ != answers || isStopping_; });
        --waitingReads_;
    }
    const auto failure = failures_.find(file);
    return failure == failures_.end() ? 0 : failure->second;
}

} // namespace kelvra
