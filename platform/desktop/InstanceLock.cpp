#include "platform/desktop/InstanceLock.h"

#include "platform/desktop/Doorbell.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace kelvra {

std::optional<InstanceLock> InstanceLock::acquire(const Path& runtimeFolder) {
    // One named pipe is both lock and doorbell, so whoever holds the lock can already be rung.
    const Path path = runtimeFolder / "instance";
    if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST)
        throwFileError("Could not create", path);
    FileDescriptor pipe(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!pipe)
        throwFileError("Could not open", path);

    if (::flock(pipe.get(), LOCK_EX | LOCK_NB) == 0)
        return InstanceLock(std::move(pipe));
    if (errno != EWOULDBLOCK)
        throwFileError("Could not lock", path);
    ringDoorbell(pipe.get());
    return std::nullopt;
}

Subscription InstanceLock::onSecondLaunch(std::function<void()> handler) const {
    return answerDoorbell(pipe_.get(), std::move(handler));
}

} // namespace kelvra
