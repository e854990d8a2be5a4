#pragma once

#include "support/Subscription.h"

namespace kelvra {

/// From now on SIGTERM, SIGINT and SIGHUP no longer end the process, but run the handler on the main thread. There is
/// to be one handler at a time.
Subscription onQuitSignal(std::function<void()> handler);

} // namespace kelvra
