#pragma once

#include "support/FileDescriptor.h"
#include "support/Files.h"
#include "support/Subscription.h"

#include <optional>

namespace kelvra {

/// Makes this process the one running instance of the app. The kernel holds the lock, so a crash leaves none behind.
class InstanceLock final {
public:
    /// Empty when another process holds the folder's lock; that one has then been asked to reopen. Needs no
    /// `QApplication`. Throws `std::system_error`.
    [[nodiscard]] static std::optional<InstanceLock> acquire(const Path& runtimeFolder);

    /// The handler runs on the main thread, also for launches that came before this call. The lock is to outlive it.
    Subscription onSecondLaunch(std::function<void()> handler) const;

private:
    explicit InstanceLock(FileDescriptor pipe) : pipe_(std::move(pipe)) {}

    FileDescriptor pipe_;
};

} // namespace kelvra
