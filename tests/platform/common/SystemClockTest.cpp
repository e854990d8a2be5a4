#include "platform/common/SystemClock.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

/// Clocks that tell the same moment apart from the time asleep, read by a thread that is preempted once for a while.
struct PreemptedClocks {
    Seconds asleep;
    int preemptedBeforeRead;
    Seconds preemption;
    Seconds elapsed = 1000s;
    int reads = 0;

    Seconds read(clockid_t clock) {
        if (reads++ == preemptedBeforeRead)
            elapsed += preemption;
        elapsed += 40ns;
        return clock == CLOCK_BOOTTIME ? elapsed + asleep : elapsed;
    }
};

TEST(SystemClock, APreemptionBetweenTheClocksIsNoSleep) {
    for (const Seconds asleep : {Seconds(0s), Seconds(3600s)})
        for (int read = 0; read < 6; ++read) {
            PreemptedClocks clocks{.asleep = asleep, .preemptedBeforeRead = read, .preemption = 200ms};
            const Seconds told = timeAsleepFrom([&](clockid_t clock) { return clocks.read(clock); });
            EXPECT_NEAR(told.count(), asleep.count(), 1e-6) << "preempted before read " << read;
        }
}

} // namespace
} // namespace kelvra
