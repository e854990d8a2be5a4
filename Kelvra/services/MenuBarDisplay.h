#pragma once

#include "support/RawValues.h"

namespace kelvra {

/// What the menu-bar item shows beside its symbol.
enum class MenuBarDisplay { temperature, fanSpeed, both, iconOnly };

template <>
struct RawValues<MenuBarDisplay> {
    static constexpr std::array texts{"temperature", "fanSpeed", "both", "iconOnly"};
};

} // namespace kelvra
