/*
 * Checks the order of work on the queue, what its destructor still runs, and that timers are
 * neither starved nor fired after cancelling.
 */
#include "support/SerialQueue.h"

#include "tests/harness/Eventually.h"

#include <gmock/gmock.h>

#include <atomic>

namespace kelvra {
namespace {

TEST(SerialQueue, RunsWorkInOrderAndFinishesWhatIsDueWhenDestroyed) {
    std::vector<int> order;
    Subscription later;
    {
        SerialQueue queue("test");
        // Not due for an hour, so the destructor must drop it instead of waiting or running it.
        later = queue.postAfter(1h, [&] { order.push_back(0); });
        queue.post([&] { order.push_back(1); });
        queue.runAndWait([&] { order.push_back(2); });
        queue.post([&] { order.push_back(3); });
    }
    EXPECT_THAT(order, testing::ElementsAre(1, 2, 3));
}

TEST(SerialQueue, TimersFireThroughAFloodOfWorkUnlessCancelled) {
    std::atomic fired = false;
    std::atomic cancelledFired = false;
    std::function<void()> flood;
    SerialQueue queue("test");
    // Posts itself again until the timer fires, so the queue is never idle.
    flood = [&] {
        if (!fired)
            queue.post(flood);
    };
    queue.post(flood);
    // Cancelled on the queue itself, which is busy with this very work and cannot fire the timer
    // in between.
    queue.runAndWait([&] { queue.postAfter(1ms, [&] { cancelledFired = true; }).cancel(); });
    const Subscription timer = queue.postAfter(10ms, [&] { fired = true; });

    EXPECT_TRUE(eventually([&] { return fired.load(); }));
    EXPECT_FALSE(cancelledFired);
}

} // namespace
} // namespace kelvra
