#pragma once

#include "Kelvra/services/Completion.h"
#include "platform/Logger.h"
#include "support/Queue.h"

namespace kelvra {

/// Runs one tick after another on the main thread, and sleeps from the end of each to the start of the next.
class SamplingLoop final {
public:
    /// `interval` is asked after every tick. A tick must not outlast the loop, but may be abandoned.
    SamplingLoop(Queue& mainQueue, Logger log, std::function<Task<>()> tick, std::function<Seconds()> interval);

    /// Starts with a tick, unless the loop has been stopped.
    void start();
    /// Has the next tick start at once. Does nothing while a tick is running.
    void cancelPendingSleep();
    /// For good. A tick that is running is finished.
    void stop();

private:
    Task<> pass();
    void sleep(Seconds duration);

    Queue& mainQueue_;
    Logger log_;
    std::function<Task<>()> tick_;
    std::function<Seconds()> interval_;
    Subscription pendingSleep_;
    bool isStopped_ = false;
};

} // namespace kelvra
