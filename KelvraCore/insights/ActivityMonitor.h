#pragma once

#include "KelvraCore/insights/ActivityTracker.h"

namespace kelvra {

/// Tells which apps use the CPU. A sample makes many system calls, so it belongs on a queue of its own.
class ActivityMonitor final {
public:
    explicit ActivityMonitor(ProcessTable& table);

    /// The use since the previous sample, busiest first. Empty the first time, after `reset()`, and when `now` is not
    /// later than the previous sample.
    std::optional<std::vector<AppActivity>> sample(Date now);
    /// Forgets the previous sample.
    void reset();

private:
    ProcessTable& table_;
    ProcessReader reader_;
    ActivityTracker tracker_;
};

} // namespace kelvra
