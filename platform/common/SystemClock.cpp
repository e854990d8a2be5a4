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
    // The boot-time clock counts a suspend and the monotonic one does not; they differ by a few microseconds between
    // the two reads, which is no sleep.
    return read(CLOCK_BOOTTIME) - read(CLOCK_MONOTONIC);
}

void SystemClock::pause(Seconds duration) {
    std::this_thread::sleep_for(duration);
}

std::unique_ptr<WorkerQueue> SystemClock::makeQueue(const std::string& label) {
    return std::make_unique<SerialQueue>(label);
}

} // namespace kelvra
