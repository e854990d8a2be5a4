#include "platform/desktop/QuitSignals.h"

#include "platform/desktop/Doorbell.h"

#include <sys/eventfd.h>

#include <csignal>

namespace kelvra {

namespace {

/// Never closed, because a signal handler may be about to ring it on any thread.
int doorbell() {
    static const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return descriptor;
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

Subscription onQuitSignal(std::function<void()> handler) {
    Subscription answering = answerDoorbell(doorbell(), std::move(handler));
    // These stay for good: a second signal must not cut short what the first one began.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        handle(signal, [](int) { ringDoorbell(doorbell()); });
    // Nor must a log line, when whoever read them was ended first. Ignoring it would pass on to programs that we start.
    handle(SIGPIPE, [](int) {});
    return answering;
}

} // namespace kelvra
