#pragma once

#include "support/Date.h"

namespace kelvra {

/// Keeps signals from ending the process before it has stopped what it started. Call it before any thread starts.
void deferInterruptions();

/// Sleeps. Throws `std::runtime_error` as soon as the process has been asked to end.
void restUnlessInterrupted(Seconds duration);

} // namespace kelvra
