#pragma once

#include "Kelvra/views/battery/BatteryContent.h"
#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class FanGauge;
class Label;

/// A ring of the capacity that is left, beside the verdict.
class HealthHero final : public Stack {
public:
    HealthHero();

    void setHealth(const BatteryContent::Health& health);

private:
    FanGauge* ring_;
    Label* percent_;
    Label* title_;
    Label* explanation_;
};

} // namespace kelvra
