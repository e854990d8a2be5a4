#pragma once

#include "support/FileDescriptor.h"
#include "support/Files.h"

#include <sys/eventfd.h>

namespace kelvra {

/// Lets any thread rouse one that polls: its descriptor is readable from `raise()` until `clear()`.
class Wakeup final {
public:
    Wakeup() : event_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (!event_)
            throwFileError("Could not create", "an event");
    }

    [[nodiscard]] int descriptor() const { return event_.get(); }
    void raise() const { ::eventfd_write(event_.get(), 1); }

    void clear() const {
        eventfd_t count = 0;
        ::eventfd_read(event_.get(), &count);
    }

private:
    FileDescriptor event_;
};

} // namespace kelvra
