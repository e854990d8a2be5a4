#pragma once

#include "support/Subscription.h"

// A doorbell is a non-blocking pipe or event counter through which a signal handler or another process gets the main
// thread's attention.
namespace kelvra {

/// Safe in a signal handler.
void ringDoorbell(int descriptor);

/// Runs the handler on the main thread, once for all the rings that have gathered.
Subscription answerDoorbell(int descriptor, std::function<void()> handler);

} // namespace kelvra
