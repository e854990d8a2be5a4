#include "platform/common/SystemClock.h"

#include "support/SerialQueue.h"

#include <ctime>
#include <thread>

namespace kelvra {

namespace {

Seconds read(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace

Date SystemClock::now() const {
    return dateFromUnixSeconds(read(CLOCK_REALTIME).count());
}

Instant SystemClock::uptime() const {
    return Instant(read(CLOCK_BOOTTIME));
}

Seconds SystemClock::timeAsleep() const {
    return timeAsleepFrom(read);
}

void SystemClock::pause(Seconds duration) {
    std::this_thread::sleep_for(duration);
}

std::unique_ptr<WorkerQueue> SystemClock::makeQueue(const std::string& label) {
    return std::make_unique<SerialQueue>(label);
}

Seconds timeAsleepFrom(const std::function<Seconds(clockid_t)>& read) {
    // The boot-time clock counts a suspend and the monotonic one does not, so their difference is the time asleep,
    // but only if both are read at the same moment. A thread preempted between two reads would take that delay for
    // sleep; so the boot-time clock is read between two readings of the monotonic one, which bracket the moment, and
    // again while the bracket is wide. The tightest is taken, at its middle.
    constexpr Seconds tightBracket = 50us;
    constexpr int attempts = 8;
    Seconds tightest = Seconds::max();
    Seconds asleep{};
    for (int attempt = 0; attempt < attempts && tightest > tightBracket; ++attempt) {
        const Seconds before = read(CLOCK_MONOTONIC);
        const Seconds boot = read(CLOCK_BOOTTIME);
        const Seconds after = read(CLOCK_MONOTONIC);
        if (after - before < tightest) {
            tightest = after - before;
            asleep = boot - (before + tightest / 2);
        }
    }
    return asleep;
}

} // namespace kelvra
