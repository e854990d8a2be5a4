#define FUSE_USE_VERSION 31

#include "tests/KelvraHelper/StallingFiles.h"

#include "support/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kelvra {

namespace {

constexpr auto longestHold = std::chrono::seconds(10);

StallingFiles& files() {
    return *static_cast<StallingFiles*>(fuse_get_context()->private_data);
}

} // namespace

struct StallingFiles::Operations {
    static Path sourceOf(const char* path) { return files().source_ / Path(path).relative_path(); }

    static void* init(fuse_conn_info* connection, fuse_config* config) {
        // One read of a file at a time, in order, so that a test can tell which part is being read.
        connection->want &= ~FUSE_CAP_ASYNC_DIO;
        connection->want &= ~FUSE_CAP_ASYNC_READ;
        config->attr_timeout = 0;
        config->entry_timeout = 0;
        config->negative_timeout = 0;
        config->use_ino = 1;
        return fuse_get_context()->private_data;
    }

    static int getattr(const char* path, struct stat* status, fuse_file_info*) {
        files().awaitTurn(Operation::status, path);
        return ::lstat(sourceOf(path).c_str(), status) == 0 ? 0 : -errno;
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
        files().awaitTurn(Operation::open, path);
        if (::access(sourceOf(path).c_str(), F_OK) != 0)
            return -errno;
        // Each read of an open file reaches the file system, while the pages that a running program has loaded stay.
        file->direct_io = 1;
        file->keep_cache = 1;
        return 0;
    }

    static int read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
        files().awaitTurn(Operation::read, path);
        const FileDescriptor source(::open(sourceOf(path).c_str(), O_RDONLY | O_CLOEXEC));
        if (!source)
            return -errno;
        const ssize_t count = ::pread(source.get(), buffer, size, offset);
        return count < 0 ? -errno : static_cast<int>(count);
    }
};

StallingFiles::StallingFiles(Path source) : source_(std::move(source)) {
    std::array<char, 64> name{};
    std::ranges::copy(std::string_view("/tmp/kelvra-stalling-XXXXXX"), name.begin());
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("Could not create a mount point");
    mountPoint_ = name.data();
    static const fuse_operations operations{.getattr = Operations::getattr,
                                            .open = Operations::open,
                                            .read = Operations::read,
                                            .readdir = Operations::readdir,
                                            .init = Operations::init};
    std::array<char*, 1> arguments{const_cast<char*>("kelvra-stalling-files")};
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(arguments.size()), arguments.data());
    fuse_ = fuse_new(&args, &operations, sizeof operations, this);
    fuse_opt_free_args(&args);
    if (!fuse_ || fuse_mount(fuse_, mountPoint_.c_str()) != 0) {
        if (fuse_)
            fuse_destroy(fuse_);
        ::rmdir(mountPoint_.c_str());
        throw std::runtime_error("Could not mount a file system of the test's own; it needs /dev/fuse and root");
    }
    loop_ = std::thread([this] { fuse_loop_mt(fuse_, 0); });
}

StallingFiles::~StallingFiles() {
    {
        const std::scoped_lock lock(mutex_);
        isStopping_ = true;
    }
    turns_.notify_all();
    // Forcing the unmount ends the connection, and with it every operation under way and the loop, even while a
    // program runs from it. Only then is the device closed, when no thread of the loop reads it.
    ::umount2(mountPoint_.c_str(), MNT_FORCE);
    loop_.join();
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
    fuse_unmount(fuse_);
    fuse_destroy(fuse_);
    ::rmdir(mountPoint_.c_str());
}

void StallingFiles::hold(Operation operation, const Path& file) {
    const std::scoped_lock lock(mutex_);
    held_.emplace(operation, file);
}

int StallingFiles::arrivals() const {
    const std::scoped_lock lock(mutex_);
    return arrivals_;
}

int StallingFiles::waiting() const {
    const std::scoped_lock lock(mutex_);
    return waiting_;
}

void StallingFiles::answer() {
    {
        const std::scoped_lock lock(mutex_);
        ++answers_;
    }
    turns_.notify_all();
}

void StallingFiles::answerAll() {
    {
        const std::scoped_lock lock(mutex_);
        held_.clear();
        ++answers_;
    }
    turns_.notify_all();
}

void StallingFiles::awaitTurn(Operation operation, const char* path) {
    std::unique_lock lock(mutex_);
    if (!held_.contains({operation, Path(path).relative_path()}))
        return;
    ++arrivals_;
    ++waiting_;
    const std::uint64_t answers = answers_;
    turns_.wait_for(lock, longestHold, [&] { return answers_ != answers || isStopping_; });
    --waiting_;
}

} // namespace kelvra
