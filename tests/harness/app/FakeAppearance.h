#pragma once

#include "platform/Appearance.h"
#include "support/Observers.h"

namespace kelvra {

struct FakeAppearance final : Appearance {
    bool dark = false;
    /// On, so that no test has to wait for an animation.
    bool reducedMotion = true;
    Observers<> changed;

    [[nodiscard]] bool isDark() const override { return dark; }
    [[nodiscard]] bool reducesMotion() const override { return reducedMotion; }
    Subscription onChange(std::function<void()> handler) override { return changed.add(std::move(handler)); }
};

} // namespace kelvra
