#include "tests/harness/NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

namespace kelvra {

NamedPipe::NamedPipe(Path path) : path_(std::move(path)) {
    std::filesystem::create_directories(path_.parent_path());
    if (::mkfifo(path_.c_str(), 0600) != 0)
        throwFileError("Could not create", path_);
    releaser_ = std::jthread([this](const std::stop_token& stop) {
        std::mutex mutex;
        std::condition_variable_any stopped;
        std::unique_lock lock(mutex);
        for (Seconds wait = 2s; !stopped.wait_for(lock, stop, wait, [&] { return stop.stop_requested(); });
             wait = 50ms) {
            // A writer that comes and goes ends a waiting open, and the read after it finds the pipe empty.
            const FileDescriptor writer(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        }
    });
}

} // namespace kelvra
