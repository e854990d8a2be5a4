/*
 * Pairs each cooling mode with a text in the enumerators' order; every mode but automatic needs
 * the helper.
 */
#pragma once

#include "support/RawValues.h"

namespace kelvra {

enum class CoolingMode { automatic, curve, fixed, max };

template <>
struct RawValues<CoolingMode> {
    static constexpr std::array texts{"automatic", "curve", "fixed", "max"};
};

[[nodiscard]] constexpr bool requiresHelper(CoolingMode mode) {
    return mode != CoolingMode::automatic;
}

} // namespace kelvra
