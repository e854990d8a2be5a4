#pragma once

#include "support/Date.h"
#include "support/Subscription.h"

#include <functional>

namespace kelvra {

/// Runs work one piece at a time, in the order in which it fell due. Any thread may post.
class Queue {
public:
    using Work = std::function<void()>;

    virtual ~Queue() = default;
    virtual void post(Work work) = 0;
    /// Cancelled on the queue itself, the work is sure not to run. The subscription may outlive the queue.
    virtual Subscription postAfter(Seconds delay, Work work) = 0;
};

/// A queue that runs beside its caller. Destroying it finishes the work that is due and drops the rest.
class WorkerQueue : public Queue {
public:
    /// Returns once the work, and everything posted before it, has run. Must not be called from the queue itself.
    virtual void runAndWait(Work work) = 0;
};

} // namespace kelvra
