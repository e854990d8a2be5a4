#pragma once

#include "smc/SMCError.h"

#include <functional>

namespace kelvra {

/// The text of the `SMCError` that the action throws.
inline std::string failureOf(const std::function<void()>& action) {
    try {
        action();
        return "no failure";
    } catch (const SMCError& error) {
        return error.what();
    }
}

} // namespace kelvra
