#pragma once

#include "support/Date.h"

#include <functional>
#include <thread>

namespace kelvra {

/// Waits for something that another thread or process brings about. False when it has not happened in time.
[[nodiscard]] inline bool eventually(const std::function<bool()>& condition, Seconds patience = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace kelvra
