#pragma once

#include "support/Subscription.h"

#include <functional>

namespace kelvra {

/// How the user wants programs to look and move. For the main thread.
class Appearance {
public:
    virtual ~Appearance() = default;
    [[nodiscard]] virtual bool isDark() const = 0;
    [[nodiscard]] virtual bool reducesMotion() const = 0;
    virtual Subscription onChange(std::function<void()> handler) = 0;
};

} // namespace kelvra
