#include "platform/simulated/mac/SharedMacStore.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/syscall.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <mutex>
#include <thread>

namespace kelvra {

namespace {

using Counter = std::atomic<std::uint32_t>;
static_assert(Counter::is_always_lock_free && std::is_trivially_copyable_v<MacState>);

/// Tells this layout from that of other builds. The last digits go up when a change keeps the state's size.
constexpr std::uint64_t layoutMark = std::uint64_t{sizeof(MacState)} << 32 | 0x4B56'0001;

// The standard's waiting on an atomic does not reach into other processes.
void waitForChange(Counter& counter, std::uint32_t seen) {
    while (counter == seen)
        ::syscall(SYS_futex, &counter, FUTEX_WAIT, seen, nullptr);
}

void changeAndWake(Counter& counter) {
    ++counter;
    ::syscall(SYS_futex, &counter, FUTEX_WAKE, INT_MAX);
}

/// A mutex that passes to the next process when its holder dies.
class RobustMutex final {
public:
    void initialize() {
        pthread_mutexattr_t attributes;
        ::pthread_mutexattr_init(&attributes);
        ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        ::pthread_mutex_init(&mutex_, &attributes);
        ::pthread_mutexattr_destroy(&attributes);
    }

    void lock() {
        if (::pthread_mutex_lock(&mutex_) == EOWNERDEAD)
            ::pthread_mutex_consistent(&mutex_);
    }

    void unlock() { ::pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};

bool lockFile(const FileDescriptor& file, int operation) {
    while (::flock(file.get(), operation) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

struct SharedMacStore::Content {
    std::uint64_t layout;
    RobustMutex mutex;
    Counter announcements;
    /// An update is drafted in the other state and then made current, so a killed writer leaves no half of one.
    Counter current;
    std::array<MacState, 2> states;
};

SharedMacStore::SharedMacStore(const Path& file, const MacState& initial)
    : file_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (!file_)
        throwFileError("Could not open", file);
    if (const int failure = ::posix_fallocate(file_.get(), 0, sizeof(Content))) {
        errno = failure;
        throwFileError("Could not write", file);
    }
    void* const memory = ::mmap(nullptr, sizeof(Content), PROT_READ | PROT_WRITE, MAP_SHARED, file_.get(), 0);
    if (memory == MAP_FAILED)
        throwFileError("Could not map", file);
    content_.reset(static_cast<Content*>(memory), [](Content* content) { ::munmap(content, sizeof(Content)); });

    if (lockFile(file_, LOCK_EX | LOCK_NB)) {
        // Also in a file that is in order: after a power cut nobody has released the mutex.
        content_->mutex.initialize();
        if (content_->layout != layoutMark) {
            content_->states.fill(initial);
            content_->layout = layoutMark;
        }
    }
    if (!lockFile(file_, LOCK_SH))
        throwFileError("Could not lock", file);
    if (content_->layout != layoutMark)
        throw std::runtime_error("The simulated Mac is in use by another build of Kelvra");
}

MacState SharedMacStore::update(const std::function<void(MacState&)>& change) {
    const std::scoped_lock lock(content_->mutex);
    const std::uint32_t current = content_->current.load(std::memory_order_relaxed) % 2;
    MacState& draft = content_->states[1 - current] = content_->states[current];
    change(draft);
    content_->current.store(1 - current, std::memory_order_release);
    return draft;
}

void SharedMacStore::announceChange() {
    changeAndWake(content_->announcements);
}

Subscription SharedMacStore::onChange(std::function<void()> handler) {
    const auto listener = std::make_shared<std::jthread>([content = content_, seen = content_->announcements.load(),
                                                          handler = std::move(handler)](std::stop_token stop) mutable {
        // Signals are for the program's own threads to take.
        sigset_t signals;
        ::sigfillset(&signals);
        ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        for (;;) {
            waitForChange(content->announcements, seen);
            seen = content->announcements;
            if (stop.stop_requested())
                return;
            handler();
        }
    });
    return Subscription([content = content_, listener] {
        listener->request_stop();
        changeAndWake(content->announcements);
        listener->join();
    });
}

} // namespace kelvra
