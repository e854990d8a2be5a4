/*
 * Blocks the signals that ask the process to end and collects them at each rest, where they become
 * an exception, so that destructors still run.
 */
#include "tools/footprint/Interruption.h"

#include <csignal>
#include <stdexcept>

namespace kelvra {
namespace {

sigset_t interruptions() {
    sigset_t signals;
    ::sigemptyset(&signals);
    for (const int signal : {SIGHUP, SIGINT, SIGPIPE, SIGQUIT, SIGTERM})
        ::sigaddset(&signals, signal);
    return signals;
}

} // namespace

void deferInterruptions() {
    const sigset_t signals = interruptions();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void restUnlessInterrupted(Seconds duration) {
    const sigset_t signals = interruptions();
    // Rounded up, so that a fraction of a nanosecond does not become 0, which only looks for a
    // signal already pending.
    const std::chrono::nanoseconds total = std::chrono::ceil<std::chrono::nanoseconds>(duration);
    const timespec timeout{.tv_sec = total / 1s, .tv_nsec = (total % 1s).count()};
    if (::sigtimedwait(&signals, nullptr, &timeout) > 0)
        throw std::runtime_error("It was interrupted");
}

} // namespace kelvra
