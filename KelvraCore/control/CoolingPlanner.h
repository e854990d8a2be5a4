#pragma once

#include "KelvraCore/control/CoolingDecision.h"
#include "KelvraCore/control/CoolingSettings.h"
#include "KelvraCore/control/SpeedGovernor.h"

namespace kelvra {

/// Turns the settings and each snapshot into a decision, remembering between ticks what was hot and how fast the fans
/// were told to run.
class CoolingPlanner final {
public:
    /// Once for each tick.
    CoolingDecision decide(const CoolingSettings& settings, const HardwareSnapshot& snapshot);

    /// Whether a part is critically hot, or was when it was last seen.
    [[nodiscard]] bool isInEmergency() const { return hotCategories_ != SensorCategorySet(); }

private:
    void trackEmergencies(const HardwareSnapshot& snapshot);
    CoolingDecision decideForMode(const CoolingSettings& settings, const HardwareSnapshot& snapshot);
    CoolingDecision decideAutomatic(const CoolingSettings& settings, const HardwareSnapshot& snapshot);
    CoolingDecision decideEmergency(const CoolingSettings& settings, const HardwareSnapshot& snapshot);
    CoolingDecision decideCurve(const CoolingSettings& settings, const HardwareSnapshot& snapshot);
    [[nodiscard]] std::optional<double> sourceTemperature(const CoolingSettings& settings,
                                                          const HardwareSnapshot& snapshot) const;

    SpeedGovernor governor_;
    bool automaticBoost_ = false;
    SensorCategorySet hotCategories_;
    SensorCategorySet observedCategories_;
};

} // namespace kelvra
