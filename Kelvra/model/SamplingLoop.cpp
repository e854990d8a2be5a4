/*
 * Keeps a chain of ticks going on the main queue: sleep posts pass, and pass awaits the tick
 * before it calls sleep again, so ticks don't overlap. Since sleep checks isStopped_, a tick that
 * is running during stop is the last.
 */
#include "Kelvra/model/SamplingLoop.h"

#include <fmt/core.h>

namespace kelvra {

SamplingLoop::SamplingLoop(Queue& mainQueue, Logger log, std::function<Task<>()> tick,
                           std::function<Seconds()> interval)
    : mainQueue_(mainQueue), log_(std::move(log)), tick_(std::move(tick)), interval_(std::move(interval)) {}

void SamplingLoop::start() {
    sleep(0s);
}

void SamplingLoop::cancelPendingSleep() {
    if (pendingSleep_)
        sleep(0s);
}

void SamplingLoop::stop() {
    isStopped_ = true;
    pendingSleep_.cancel();
}

Task<> SamplingLoop::pass() {
    // Clears the subscription for the length of the tick. cancelPendingSleep relies on that, as it
    // would otherwise start a second chain beside this one.
    pendingSleep_.cancel();
    try {
        co_await tick_();
    } catch (const std::exception& error) {
        // Nobody waits for the loop, so an exception would end it without a trace.
        log_.error(fmt::format("Sampling failed: {}", error.what()));
    }
    sleep(interval_());
}

void SamplingLoop::sleep(Seconds duration) {
    if (!isStopped_)
        pendingSleep_ = mainQueue_.postAfter(duration, [this] { pass(); });
}

} // namespace kelvra
